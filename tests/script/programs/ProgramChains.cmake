# Writes the programs of deep chains of types that RunProgram.cmake runs as GENERATOR: each
# program's script includes this file and calls write_chain_program.

# Writes to file the declaration first_line of type 0, the declarations of the types numbered 1
# to count - 1 from line, in which <n> stands for the type's number and <m> for the one before
# it, and a Program whose Main writes "compiled". With deepest_first the numbered types come
# first, from the highest number down, and type 0 after them; otherwise type 0 comes first.
function(write_chain_program file count first_line line deepest_first)
  math(EXPR last "${count} - 1")
  if(deepest_first)
    set(numbers RANGE ${last} 1 -1)
    file(WRITE ${file} "")
  else()
    set(numbers RANGE 1 ${last})
    file(WRITE ${file} "${first_line}\n")
  endif()
  set(text "")
  foreach(n ${numbers})
    math(EXPR m "${n} - 1")
    string(REPLACE "<n>" "${n}" declaration "${line}")
    string(REPLACE "<m>" "${m}" declaration "${declaration}")
    string(APPEND text "${declaration}\n")
    # Long texts are slow to append to: they go to the file a thousand declarations at a time.
    if(n MATCHES "000$")
      file(APPEND ${file} "${text}")
      set(text "")
    endif()
  endforeach()
  if(deepest_first)
    string(APPEND text "${first_line}\n")
  endif()
  string(APPEND text "class Program\n{\n  [Static]\n  function Main()\n  {\n    Console.WriteLine(\"compiled\");\n  }\n}\n")
  file(APPEND ${file} "${text}")
endfunction()
