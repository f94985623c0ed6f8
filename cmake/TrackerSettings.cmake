# Values that only the tracker's maker can give. The defaults are placeholders: set each to the tracker's own.
set(ZO_VIREL_MARKER_TAG 0x4B52414D CACHE STRING "The 32-bit value that opens a VIREL marker block")
set(ZO_ACCESS_NUMBER_A 1111111111 CACHE STRING "The 10 digits that guard the power level and erasing maps")
set(ZO_ACCESS_NUMBER_B 2222222222 CACHE STRING "The 10 digits that guard uninstalling a marker")

# For the library and its tests, but not for clients.
add_compile_definitions(
    ZO_ACCESS_NUMBER_A="${ZO_ACCESS_NUMBER_A}"
    ZO_ACCESS_NUMBER_B="${ZO_ACCESS_NUMBER_B}"
    ZO_VIREL_MARKER_TAG=${ZO_VIREL_MARKER_TAG}
)
