# Values that only the tracker's maker can give. The defaults are placeholders: set each to the tracker's own.
set(ZO_VIREL_MARKER_TAG 0x4B52414D CACHE STRING "The 32-bit value that opens a VIREL marker block")

# For the library and its tests, but not for clients.
add_compile_definitions(
    ZO_VIREL_MARKER_TAG=${ZO_VIREL_MARKER_TAG}
)
