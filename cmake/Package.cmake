# What `cmake --install` gives: the library, its public headers, and the files behind find_package(zocmdif).
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)
set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/zocmdif)

install(TARGETS zocmdif EXPORT zocmdif-targets INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
if(MINGW)
    zo_find_mingw_runtime(runtime)
    install(PROGRAMS ${runtime} TYPE BIN)
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/install-headers.cmake.in install-headers.cmake @ONLY)
install(SCRIPT ${PROJECT_BINARY_DIR}/install-headers.cmake)

install(EXPORT zocmdif-targets NAMESPACE zocmdif:: DESTINATION ${package_folder})
write_basic_package_version_file(zocmdif-config-version.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zocmdif-config.cmake ${PROJECT_BINARY_DIR}/zocmdif-config-version.cmake
    DESTINATION ${package_folder})
