# The compiler's run-time DLLs, without which nothing that it builds will load.
function(zo_find_mingw_runtime result)
    set(paths "")
    foreach(name libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        file(REAL_PATH ${path} path)
        list(APPEND paths ${path})
    endforeach()
    set(${result} ${paths} PARENT_SCOPE)
endfunction()

# Puts them beside `target`.
function(zo_copy_mingw_runtime target)
    zo_find_mingw_runtime(paths)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${paths} $<TARGET_FILE_DIR:${target}> VERBATIM)
endfunction()
