# Installs a VEKMatInterfaces build tree into a fresh prefix and checks what a
# user of the installed package gets. Run with cmake -P and:
#   VEK_CHECK             find_package: configure, build and run
#                         examples/consumer against the prefix, asking for
#                         C++14 (the targets must bring C++17);
#                         pkg-config: build and run the same program with the
#                         flags pkg-config gives for VEKMatInterfaces.pc (a
#                         C++14 build stops at the headers' sentence, the
#                         flag it names builds it, C++20 stays C++20, an
#                         rpath finds the libraries);
#                         add_subdirectory: build and run it with the source
#                         tree inside its own build (nothing is installed);
#                         headers: the installed headers are exactly those
#                         listed in VEK_HEADER_LIST;
#                         version: the SONAMEs and which find_package
#                         versions the package accepts;
#                         components: each install component alone in a
#                         prefix of its own holds what its package holds and
#                         nothing else, and the inspector of a Runtime-only
#                         install shows the domains' display names;
#                         plugin-projects: configure, build and install
#                         examples/sample_domain and examples/sample_services
#                         on their own against the prefix, then load the
#                         installed plugins with examples/host, built so too,
#                         and the installed vekmat: the domain's display name
#                         comes from the catalog installed beside its plugin;
#                         relocated-catalog: move the prefix, then build
#                         VEK_CATALOG_PROGRAM_SOURCE against it and run it
#                         with VEK_MSGCATALOG_PATH unset
#   VEK_BUILD_DIR         the build tree to install
#   VEK_WORK_ROOT         where this run makes its own temporary directory
#   VEK_CONSUMER_SOURCE_DIR, VEK_INSTALL_LIBDIR
#   VEK_SOURCE_DIR        the project's source tree (add_subdirectory,
#                         plugin-projects)
#   VEK_HEADER_LIST       the expected header list (headers)
#   VEK_VERSION, VEK_SOVERSION, VEK_VERSION_CHECK_DIR   (version)
#   VEK_INSTALL_INCLUDEDIR, VEK_CATALOG_INSTALL_DIR, VEK_CATALOG_PROGRAM_SOURCE
#                         (relocated-catalog, components)
#   VEK_EXAMPLES_PLUGIN_INSTALL_DIR, VEK_EXAMPLES_CATALOG_INSTALL_DIR, VEK_SOVERSION,
#   VEK_WITH_TOOLS, VEK_WITH_EXAMPLES, VEK_TESTKIT_MISSING_DIR   (components)
#   VEK_CXX_COMPILER, VEK_CXX_FLAGS, VEK_EXE_LINKER_FLAGS, VEK_BUILD_TYPE,
#   VEK_GENERATOR, VEK_MAKE_PROGRAM   how the build tree was built; the
#                         consumer is built the same way, sanitizers included
# Prints VEK_CHECK_SKIPPED when the check cannot run here (no pkg-config).
cmake_minimum_required(VERSION 3.25)

foreach(required VEK_CHECK VEK_BUILD_DIR VEK_WORK_ROOT VEK_CONSUMER_SOURCE_DIR
                 VEK_INSTALL_LIBDIR VEK_CXX_COMPILER)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

# Runs a command and stops on failure. Its output goes to the test log, or
# with QUIET first only when it fails.
function(vek_run)
  set(command ${ARGN})
  set(capture)
  if(ARGV0 STREQUAL "QUIET")
    list(POP_FRONT command)
    set(capture OUTPUT_VARIABLE output ERROR_VARIABLE output)
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE result ${capture})
  if(NOT result EQUAL 0)
    string(REPLACE ";" " " printed "${command}")
    message(FATAL_ERROR "${output}failed (${result}): ${printed}")
  endif()
endfunction()

if(VEK_CHECK STREQUAL "pkg-config")
  find_program(VEK_PKG_CONFIG NAMES pkg-config pkgconf)
  if(NOT VEK_PKG_CONFIG)
    message("VEK_CHECK_SKIPPED: neither pkg-config nor pkgconf is installed")
    return()
  endif()
elseif(NOT VEK_CHECK MATCHES "^(find_package|add_subdirectory|headers|version|relocated-catalog|components|plugin-projects)$")
  message(FATAL_ERROR "unknown VEK_CHECK '${VEK_CHECK}'")
endif()

# A directory of this run's own, so that runs side by side never share one.
file(MAKE_DIRECTORY "${VEK_WORK_ROOT}")
execute_process(COMMAND mktemp -d "${VEK_WORK_ROOT}/${VEK_CHECK}.XXXXXX"
                OUTPUT_VARIABLE work OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT IS_DIRECTORY "${work}")
  message(FATAL_ERROR "cannot make a temporary directory under ${VEK_WORK_ROOT}")
endif()
set(prefix "${work}/prefix")
set(libdir "${prefix}/${VEK_INSTALL_LIBDIR}")

if(NOT VEK_CHECK MATCHES "^(add_subdirectory|components)$")
  vek_run(QUIET ${CMAKE_COMMAND} --install "${VEK_BUILD_DIR}" --prefix "${prefix}")
endif()

# How the consumers here are configured: built the way the tree was built.
set(configure_args -G "${VEK_GENERATOR}"
    "-DCMAKE_CXX_COMPILER=${VEK_CXX_COMPILER}"
    "-DCMAKE_CXX_FLAGS=${VEK_CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${VEK_EXE_LINKER_FLAGS}"
    "-DCMAKE_SHARED_LINKER_FLAGS=${VEK_EXE_LINKER_FLAGS}"
    "-DCMAKE_BUILD_TYPE=${VEK_BUILD_TYPE}"
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
if(VEK_MAKE_PROGRAM)
  list(APPEND configure_args "-DCMAKE_MAKE_PROGRAM=${VEK_MAKE_PROGRAM}")
endif()

if(VEK_CHECK STREQUAL "headers")
  file(STRINGS "${VEK_HEADER_LIST}" listed REGEX "^[^#]")
  list(TRANSFORM listed STRIP)
  list(REMOVE_ITEM listed "")
  set(include_dir "${prefix}/include")
  file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${include_dir}" "${include_dir}/*")
  set(unlisted ${installed})
  list(REMOVE_ITEM unlisted ${listed})
  set(missing ${listed})
  list(REMOVE_ITEM missing ${installed})
  # The Development component's headers hold none of the test kit's.
  vek_run(QUIET ${CMAKE_COMMAND} --install "${VEK_BUILD_DIR}" --prefix "${work}/development"
          --component Development)
  file(GLOB_RECURSE development_kit RELATIVE "${work}/development" "${work}/development/*TestKit*")
  if(development_kit
     OR NOT EXISTS "${work}/development/include/VEKSystem/VEKSystemRegistration.h")
    message(FATAL_ERROR "the Development component holds test kit files: ${development_kit}")
  endif()
  # Included by a C++14 user, each header stops at one clear sentence (all
  # but the version headers, macros only, which any standard may test).
  foreach(header IN LISTS listed)
    if(header MATCHES "Version\\.h$")
      continue()
    endif()
    file(WRITE "${work}/cxx14.cpp" "#include <${header}>\n")
    execute_process(COMMAND "${VEK_CXX_COMPILER}" -std=c++14 -fsyntax-only "-I${include_dir}"
                            "${work}/cxx14.cpp"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(REGEX MATCHALL "error:" errors "${output}")
    list(LENGTH errors error_count)
    if(result EQUAL 0 OR NOT output MATCHES "VEKMatInterfaces needs C\\+\\+17 or later"
       OR error_count GREATER 2)
      message(FATAL_ERROR "${header} under C++14 gave ${error_count} errors:\n${output}")
    endif()
  endforeach()
  if(unlisted OR missing)
    list(JOIN unlisted "\n  " unlisted)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "the installed headers differ from ${VEK_HEADER_LIST}\n"
                        "installed but not listed:\n  ${unlisted}\n"
                        "listed but not installed:\n  ${missing}")
  endif()
elseif(VEK_CHECK STREQUAL "version")
  # The SONAME names the ABI: the installed link of that name exists and the
  # library says it is that one.
  find_program(VEK_READELF NAMES readelf)
  foreach(library VEKSystem VEKMatFramework VEKMatIntfServices)
    set(soname "lib${library}.so.${VEK_SOVERSION}")
    if(NOT EXISTS "${libdir}/${soname}" OR NOT EXISTS "${libdir}/lib${library}.so.${VEK_VERSION}")
      message(FATAL_ERROR "${libdir} lacks ${soname} or lib${library}.so.${VEK_VERSION}")
    endif()
    if(VEK_READELF)
      execute_process(COMMAND "${VEK_READELF}" -d "${libdir}/lib${library}.so"
                      OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
      string(FIND "${dynamic}" "[${soname}]" at)
      if(NOT result EQUAL 0 OR at EQUAL -1)
        message(FATAL_ERROR "lib${library}.so does not carry the SONAME ${soname}")
      endif()
    endif()
  endforeach()
  vek_run(${CMAKE_COMMAND} -S "${VEK_VERSION_CHECK_DIR}" -B "${work}/version" ${configure_args}
          "-DVEK_PREFIX=${prefix}" "-DVEK_VERSION=${VEK_VERSION}")
elseif(VEK_CHECK MATCHES "^(find_package|add_subdirectory)$")
  set(consumer "${work}/consumer")
  # C++14 asked for: the VEK:: targets must raise it to C++17.
  list(APPEND configure_args -S "${VEK_CONSUMER_SOURCE_DIR}" -B "${consumer}" -DCMAKE_CXX_STANDARD=14)
  if(VEK_CHECK STREQUAL "find_package")
    list(APPEND configure_args "-DCMAKE_PREFIX_PATH=${prefix}")
  else()
    list(APPEND configure_args "-DVEK_CONSUMER_SOURCE_DIR=${VEK_SOURCE_DIR}")
  endif()
  vek_run(${CMAKE_COMMAND} ${configure_args})

  if(VEK_CHECK STREQUAL "find_package")
    # The package must come from the prefix, not from anywhere else on the machine.
    file(STRINGS "${consumer}/CMakeCache.txt" found_dir REGEX "^VEKMatInterfaces_DIR:")
    string(REGEX REPLACE "^[^=]*=" "" found_dir "${found_dir}")
    string(FIND "${found_dir}" "${prefix}/" at)
    if(NOT at EQUAL 0)
      message(FATAL_ERROR "VEKMatInterfaces was found in '${found_dir}', not under ${prefix}")
    endif()
  else()
    # Used as a subproject, the project installs nothing of its own.
    file(READ "${consumer}/VEKMatInterfaces/cmake_install.cmake" install_script)
    if(install_script MATCHES "file\\(INSTALL")
      message(FATAL_ERROR "the project generated install rules inside another project's build")
    endif()
  endif()

  vek_run(${CMAKE_COMMAND} --build "${consumer}")
  vek_run("${consumer}/vek_consumer")
  vek_run("${consumer}/vek_consumer_testkit")
elseif(VEK_CHECK STREQUAL "components")
  # Per component: files that must be there (globs) and files that must not
  # (regular expressions on the paths below the prefix).
  set(runtime_libraries VEKSystem VEKMatFramework VEKMatIntfServices)
  set(kit_libraries VEKSystemTestKit VEKMatFrameworkTestKit)
  set(lib "${VEK_INSTALL_LIBDIR}")
  set(Runtime_needs "${VEK_CATALOG_INSTALL_DIR}/VEKMDI.nls")
  foreach(library IN LISTS runtime_libraries)
    list(APPEND Runtime_needs "${lib}/lib${library}.so.${VEK_SOVERSION}"
                              "${lib}/lib${library}.so.${VEK_VERSION}")
  endforeach()
  set(Runtime_refuses "^${VEK_INSTALL_INCLUDEDIR}/" "\\\\.so$" "/cmake/" "/pkgconfig/"
                      "TestKit" "Sample" "/examples/")
  set(Development_needs "${VEK_INSTALL_INCLUDEDIR}/VEKSystem/VEKBaseUnknown.h"
      "${VEK_INSTALL_INCLUDEDIR}/VEKMatInterfaces/VEKMDI.h"
      "${VEK_INSTALL_INCLUDEDIR}/VEKSystem/VEKSystemVersion.h"
      "${lib}/cmake/VEKMatInterfaces/VEKMatInterfacesConfig.cmake"
      "${lib}/cmake/VEKMatInterfaces/VEKMatInterfacesTargets.cmake"
      "${lib}/pkgconfig/VEKMatInterfaces.pc")
  foreach(library IN LISTS runtime_libraries)
    list(APPEND Development_needs "${lib}/lib${library}.so")
  endforeach()
  set(Development_refuses "\\\\.so\\\\." "\\\\.nls$" "TestKit" "Sample" "^bin/")
  set(TestKit_needs "${VEK_INSTALL_INCLUDEDIR}/VEKSystem/VEKSystemTestKit.h"
      "${VEK_INSTALL_INCLUDEDIR}/VEKMatFramework/VEKMatFrameworkTestKit.h"
      "${lib}/cmake/VEKMatInterfaces/VEKMatInterfacesTestKitTargets.cmake"
      "${lib}/pkgconfig/VEKMatInterfacesTestKit.pc")
  foreach(library IN LISTS kit_libraries)
    list(APPEND TestKit_needs "${lib}/lib${library}.so" "${lib}/lib${library}.so.${VEK_SOVERSION}")
  endforeach()
  set(TestKit_refuses "\\\\.nls$" "Sample" "^bin/" "VEKBaseUnknown\\\\.h$"
                      "/libVEK(System|MatFramework|MatIntfServices)\\\\.so")
  set(Examples_needs "${VEK_EXAMPLES_PLUGIN_INSTALL_DIR}/libVEKSampleDomain.so"
      "${VEK_EXAMPLES_PLUGIN_INSTALL_DIR}/libVEKSampleServices.so"
      "${VEK_EXAMPLES_CATALOG_INSTALL_DIR}/VEKSampleDomain.nls")
  set(Examples_refuses "^${VEK_INSTALL_INCLUDEDIR}/" "^bin/" "VEKMDI\\\\.nls$" "/cmake/"
                       "^${lib}/libVEK")
  set(components Runtime Development TestKit)
  if(VEK_WITH_TOOLS)
    list(APPEND Runtime_needs "bin/vekmat")
  endif()
  if(VEK_WITH_EXAMPLES)
    list(APPEND components Examples)
  endif()
  foreach(component IN LISTS components)
    set(root "${work}/${component}")
    vek_run(QUIET ${CMAKE_COMMAND} --install "${VEK_BUILD_DIR}" --prefix "${root}"
            --component ${component})
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
    foreach(needed IN LISTS ${component}_needs)
      if(NOT EXISTS "${root}/${needed}" AND NOT IS_SYMLINK "${root}/${needed}")
        message(FATAL_ERROR "the ${component} component lacks ${needed}; it holds:\n${files}")
      endif()
    endforeach()
    foreach(file IN LISTS files)
      foreach(refused IN LISTS ${component}_refuses)
        if(file MATCHES "${refused}")
          message(FATAL_ERROR "the ${component} component holds ${file} (matches ${refused})")
        endif()
      endforeach()
    endforeach()
  endforeach()
  # Asked for the test kit, a package installed without it says so.
  vek_run(QUIET ${CMAKE_COMMAND} --install "${VEK_BUILD_DIR}" --prefix "${work}/Runtime"
          --component Development)
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${VEK_TESTKIT_MISSING_DIR}" -B "${work}/missing"
                          ${configure_args} "-DVEK_PREFIX=${work}/Runtime"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0 OR NOT output MATCHES "installed without its TestKit component")
    message(FATAL_ERROR "find_package(... COMPONENTS TestKit) on a package without it gave "
                        "${result}:\n${output}")
  endif()
  # An application on a Runtime-only install shows the domains' names from
  # the catalogs installed beside the libraries.
  if(VEK_WITH_TOOLS)
    unset(ENV{VEK_MSGCATALOG_PATH})
    execute_process(COMMAND "${work}/Runtime/bin/vekmat" domains --json
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
    if(NOT result EQUAL 0 OR NOT output MATCHES "\"type\":\"Rendering\"[^}]*\"nls\":\"Rendering\"")
      message(FATAL_ERROR "vekmat of a Runtime-only install: exit status ${result}, "
                          "stdout '${output}', stderr:\n${error}")
    endif()
  endif()
  # Installed without naming a component, the package holds no example.
  vek_run(QUIET ${CMAKE_COMMAND} --install "${VEK_BUILD_DIR}" --prefix "${work}/default")
  file(GLOB_RECURSE samples RELATIVE "${work}/default" "${work}/default/*Sample*")
  if(samples)
    message(FATAL_ERROR "a default install holds the examples: ${samples}")
  endif()
elseif(VEK_CHECK STREQUAL "plugin-projects")
  # A plugin author's way: copy the example's directory, build it against the
  # installed package and install it into a prefix of its own.
  set(plugins "${work}/plugins")
  foreach(example sample_domain sample_services)
    file(COPY "${VEK_SOURCE_DIR}/examples/${example}" DESTINATION "${work}/sources")
    vek_run(${CMAKE_COMMAND} -S "${work}/sources/${example}" -B "${work}/build-${example}"
            ${configure_args} "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_INSTALL_PREFIX=${plugins}")
    vek_run(${CMAKE_COMMAND} --build "${work}/build-${example}")
    vek_run(QUIET ${CMAKE_COMMAND} --install "${work}/build-${example}")
  endforeach()
  set(domain_plugin "${plugins}/${VEK_INSTALL_LIBDIR}/VEKSampleDomain/libVEKSampleDomain.so")
  set(services_plugin "${plugins}/${VEK_INSTALL_LIBDIR}/VEKSampleServices/libVEKSampleServices.so")
  foreach(file "${domain_plugin}" "${services_plugin}"
          "${plugins}/${VEK_INSTALL_LIBDIR}/VEKSampleDomain/msgcatalog/VEKSampleDomain.nls")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "the plugin projects did not install ${file}")
    endif()
  endforeach()
  # The guide's host, built the same way, loads the installed domain plugin:
  # its display name comes from the catalog beside it.
  unset(ENV{VEK_MSGCATALOG_PATH})
  unset(ENV{LD_LIBRARY_PATH})
  file(COPY "${VEK_SOURCE_DIR}/examples/host" DESTINATION "${work}/sources")
  vek_run(${CMAKE_COMMAND} -S "${work}/sources/host" -B "${work}/build-host" ${configure_args}
          "-DCMAKE_PREFIX_PATH=${prefix}")
  vek_run(${CMAKE_COMMAND} --build "${work}/build-host")
  execute_process(COMMAND "${work}/build-host/VEKHost" "${domain_plugin}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(NOT result EQUAL 0 OR NOT output MATCHES "\n6 Sample\n")
    message(FATAL_ERROR "VEKHost ${domain_plugin}: exit status ${result}, stdout '${output}', "
                        "stderr:\n${error}")
  endif()
  if(VEK_WITH_TOOLS)
    execute_process(COMMAND "${prefix}/bin/vekmat" domains --json --load "${domain_plugin}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
    if(NOT result EQUAL 0 OR NOT output MATCHES "\"type\":\"Sample\"[^}]*\"nls\":\"Sample\"")
      message(FATAL_ERROR "vekmat domains --load ${domain_plugin}: exit status ${result}, "
                          "stdout '${output}', stderr:\n${error}")
    endif()
    execute_process(COMMAND "${prefix}/bin/vekmat" services --json --load "${services_plugin}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error)
    if(NOT result EQUAL 0 OR NOT output MATCHES
       "\"name\":\"VEKMatVisuRefreshManager\",\"kind\":\"component\",\"present\":true")
      message(FATAL_ERROR "vekmat services --load ${services_plugin}: exit status ${result}, "
                          "stdout '${output}', stderr:\n${error}")
    endif()
  endif()
elseif(VEK_CHECK STREQUAL "relocated-catalog")
  # Nothing may find the catalogs by the path they were installed to.
  set(moved "${work}/moved")
  file(RENAME "${prefix}" "${moved}")
  set(moved_libdir "${moved}/${VEK_INSTALL_LIBDIR}")
  file(APPEND "${moved}/${VEK_CATALOG_INSTALL_DIR}/VEKMDI.nls"
       "InstalledCopy = \"moved prefix\";\n")
  file(WRITE "${work}/user/VEKMDI.nls" "RenderingDomain = \"Rendering of the user\";\n")
  file(MAKE_DIRECTORY "${work}/empty")

  separate_arguments(cxx_flags UNIX_COMMAND "${VEK_CXX_FLAGS}")
  separate_arguments(link_flags UNIX_COMMAND "${VEK_EXE_LINKER_FLAGS}")
  set(program "${work}/vek_relocated_catalog")
  vek_run("${VEK_CXX_COMPILER}" -std=c++17 ${cxx_flags} "${VEK_CATALOG_PROGRAM_SOURCE}"
          "-I${moved}/${VEK_INSTALL_INCLUDEDIR}" "-L${moved_libdir}" -lVEKSystem ${link_flags}
          -o "${program}")
  set(ENV{LD_LIBRARY_PATH} "${moved_libdir}")
  unset(ENV{VEK_MSGCATALOG_PATH})
  vek_run("${program}" "${work}/user" "${work}/empty")
else()
  # Only the installed .pc file may answer.
  set(ENV{PKG_CONFIG_LIBDIR} "${libdir}/pkgconfig")
  unset(ENV{PKG_CONFIG_PATH})
  unset(ENV{PKG_CONFIG_SYSROOT_DIR})
  execute_process(COMMAND "${VEK_PKG_CONFIG}" --cflags --libs VEKMatInterfaces
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pkg-config knows no VEKMatInterfaces in ${libdir}/pkgconfig")
  endif()
  execute_process(COMMAND "${VEK_PKG_CONFIG}" --variable=catalogdir VEKMatInterfaces
                  OUTPUT_VARIABLE catalog_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND "${VEK_PKG_CONFIG}" --modversion VEKMatInterfaces
                  OUTPUT_VARIABLE pc_version OUTPUT_STRIP_TRAILING_WHITESPACE)
  message(STATUS "pkg-config: ${flags}; catalogdir=${catalog_dir}")
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # Each directory named must be the prefix's own and hold what it should.
  get_filename_component(real_prefix "${prefix}" REALPATH)
  set(checked)
  foreach(flag IN LISTS flags)
    if(flag MATCHES "^-([IL])(.+)$")
      set(kind ${CMAKE_MATCH_1})
      get_filename_component(dir "${CMAKE_MATCH_2}" REALPATH)
      string(FIND "${dir}/" "${real_prefix}/" at)
      if(kind STREQUAL "I")
        set(expected "${dir}/VEKSystem/VEKBaseUnknown.h")
      else()
        set(expected "${dir}/libVEKSystem.so")
      endif()
      if(NOT at EQUAL 0 OR NOT EXISTS "${expected}")
        message(FATAL_ERROR "pkg-config flag ${flag} does not name the installed ${expected}")
      endif()
      list(APPEND checked ${kind})
    endif()
  endforeach()
  if(NOT "I" IN_LIST checked OR NOT "L" IN_LIST checked)
    message(FATAL_ERROR "pkg-config flags lack an include or a library directory")
  endif()
  if(NOT EXISTS "${catalog_dir}/VEKMDI.nls")
    message(FATAL_ERROR "pkg-config's catalogdir '${catalog_dir}' holds no VEKMDI.nls")
  endif()

  separate_arguments(cxx_flags UNIX_COMMAND "${VEK_CXX_FLAGS}")
  separate_arguments(link_flags UNIX_COMMAND "${VEK_EXE_LINKER_FLAGS}")
  set(program "${work}/vek_consumer_pc")
  set(consumer_sources "-DVEK_CONSUMER_CATALOG_DIR=\"${catalog_dir}\""
      "-DVEK_CONSUMER_VERSION=\"${pc_version}\"" "${VEK_CONSUMER_SOURCE_DIR}/main.cpp")
  # A host whose compiler defaults to an older standard stops at the one
  # sentence of the headers, and the command that sentence names gives the
  # flag that builds it.
  execute_process(COMMAND "${VEK_CXX_COMPILER}" -std=c++14 ${cxx_flags} -fsyntax-only
                          ${consumer_sources} ${flags}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0 OR NOT output MATCHES "pkg-config --variable=cxx_std_flag VEKMatInterfaces")
    message(FATAL_ERROR "a C++14 build with pkg-config's flags gave ${result}:\n${output}")
  endif()
  execute_process(COMMAND "${VEK_PKG_CONFIG}" --variable=cxx_std_flag VEKMatInterfaces
                  OUTPUT_VARIABLE std_flag OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT std_flag STREQUAL "-std=c++17")
    message(FATAL_ERROR "pkg-config's cxx_std_flag is '${std_flag}'")
  endif()
  # Installed outside the system's directories, the libraries are found
  # through an rpath (or LD_LIBRARY_PATH, below), as the README says.
  unset(ENV{LD_LIBRARY_PATH})
  vek_run("${VEK_CXX_COMPILER}" -std=c++14 ${cxx_flags} ${consumer_sources} ${flags} ${std_flag}
          ${link_flags} "-Wl,-rpath,${libdir}" -o "${program}")
  vek_run("${program}")
  # The flags force no standard: a C++20 host stays C++20.
  file(WRITE "${work}/cxx20.cpp" "#include <VEKMatInterfaces/VEKMDI.h>\n"
       "static_assert(__cplusplus >= 202002L, \"pkg-config's flags changed the standard\");\n"
       "int main() { return VEKMDI::GetSingle().Size() > 0 ? 0 : 1; }\n")
  vek_run("${VEK_CXX_COMPILER}" -std=c++20 ${cxx_flags} "${work}/cxx20.cpp" ${flags}
          ${link_flags} "-Wl,-rpath,${libdir}" -o "${program}_cxx20")
  vek_run("${program}_cxx20")
  # The test kit has a file of its own, which brings the runtime's flags.
  execute_process(COMMAND "${VEK_PKG_CONFIG}" --cflags --libs VEKMatInterfacesTestKit
                  OUTPUT_VARIABLE kit_flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT kit_flags MATCHES "-lVEKSystemTestKit"
     OR NOT kit_flags MATCHES "-lVEKSystem( |$)")
    message(FATAL_ERROR "pkg-config's VEKMatInterfacesTestKit gives '${kit_flags}'")
  endif()
  separate_arguments(kit_flags UNIX_COMMAND "${kit_flags}")
  vek_run("${VEK_CXX_COMPILER}" -std=c++17 ${cxx_flags} "${VEK_CONSUMER_SOURCE_DIR}/testkit.cpp"
          ${kit_flags} ${link_flags} -o "${program}_testkit")
  set(ENV{LD_LIBRARY_PATH} "${libdir}")
  vek_run("${program}")
  vek_run("${program}_testkit")
endif()

file(REMOVE_RECURSE "${work}")
