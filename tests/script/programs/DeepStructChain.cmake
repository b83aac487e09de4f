# 100 000 structs, each holding the one before by value.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramChains.cmake)
write_chain_program(${PROGRAM_FILE} 100000 "struct S0 { var X : Integer = 1; }" "struct S<n> { var Inner : S<m>; }" FALSE)
