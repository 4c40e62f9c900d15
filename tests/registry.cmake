# Suites of this area are listed here.
