# 100 000 classes, each deriving from the one before, declared from the most derived down to the
# root, so that following the bases from the first class declared goes through all of them.
include(${CMAKE_CURRENT_LIST_DIR}/ProgramChains.cmake)
write_chain_program(${PROGRAM_FILE} 100000 "class C0 { constructor() { } }"
  "class C<n> : C<m> { constructor() : base() { } }" TRUE)
