# The rpath of the installed libraries, tools and example plugins.
#
# VEK_INSTALL_RPATH (AUTO, ON or OFF): with ON each installed binary finds the
# project's libraries through an $ORIGIN-relative RUNPATH, so that an install
# under any prefix, moved afterwards or not, runs without LD_LIBRARY_PATH.
# With OFF it carries none, as a distribution wants for a system prefix,
# whose libraries the dynamic loader finds by itself. AUTO is OFF for the
# system prefixes / and /usr and ON for any other.
set(VEK_INSTALL_RPATH AUTO CACHE STRING
    "Installed binaries find the project's libraries through an \$ORIGIN rpath (AUTO: not for / and /usr)")
set_property(CACHE VEK_INSTALL_RPATH PROPERTY STRINGS AUTO ON OFF)
if(VEK_INSTALL_RPATH STREQUAL "AUTO")
  if(CMAKE_INSTALL_PREFIX MATCHES "^/(usr/?)?$")
    set(VEK_USE_INSTALL_RPATH OFF)
  else()
    set(VEK_USE_INSTALL_RPATH ON)
  endif()
elseif(VEK_INSTALL_RPATH)
  set(VEK_USE_INSTALL_RPATH ON)
else()
  set(VEK_USE_INSTALL_RPATH OFF)
endif()

# vek_install_rpath(TARGET RPATH): TARGET's install rpath is RPATH when the
# install rpath is in use, none otherwise.
function(vek_install_rpath target rpath)
  if(VEK_USE_INSTALL_RPATH)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
  else()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "")
  endif()
endfunction()
