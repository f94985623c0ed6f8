# Puts the compiler's run-time DLLs beside `target`, which does not load without them.
function(zo_copy_mingw_runtime target)
    foreach(name libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${path} $<TARGET_FILE_DIR:${target}> VERBATIM)
    endforeach()
endfunction()
