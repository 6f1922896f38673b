# Fails when code outside the grid model addresses a table cell by a column number. The rows
# of the sheet and part tables are records read by field; only the grid model (the field
# lists in core/table_rows and the grids that lay the columns out) knows which column shows
# which field. Run: cmake -DSOURCE_DIR=<repo>/src -P tools/check_columns.cmake
# (registered as the ctest test "columns").
cmake_minimum_required(VERSION 3.22)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

# The grid model: the field lists and the grid views of the two tables.
set(grid_model core/table_rows.h core/table_rows.cpp ui/input_page.cpp ui/table_models.h
    ui/table_models.cpp)

# A cell read or written with a literal column: Cell(4, row), SetCell( 10, ...).
set(literal_cell "(^|[^A-Za-z0-9_])(Set)?Cell\\([ \t]*[0-9]")
# The names of the grid columns.
set(column_name "(^|[^A-Za-z0-9_])k(Length|Width|Quantity|Description|Initials|Grain|SheetNoTrim|FirstBand|LastBand|FirstBandThickness|FirstBandMark)Column([^A-Za-z0-9_]|$)|(^|[^A-Za-z0-9_])k(Sheet|Part)Columns([^A-Za-z0-9_]|$)")

set(errors "")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(file ${files})
    if(file IN_LIST grid_model)
        continue()
    endif()
    # One list entry per line: the list separator and brackets are taken out first.
    file(READ "${SOURCE_DIR}/${file}" content)
    string(REPLACE ";" "," content "${content}")
    string(REPLACE "[" "(" content "${content}")
    string(REPLACE "]" ")" content "${content}")
    string(REPLACE "\\" "/" content "${content}")
    string(REPLACE "\n" ";" lines "${content}")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        string(REGEX REPLACE "//.*$" "" code "${line}")
        if(code MATCHES "${literal_cell}" OR code MATCHES "${column_name}")
            string(STRIP "${line}" shown)
            list(APPEND errors "${file}:${number}: ${shown}")
        endif()
    endforeach()
endforeach()

if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "Table columns addressed by number outside the grid model (read the "
                        "row's fields instead):\n  ${text}")
endif()
message(STATUS "Table columns: only the grid model names them")
