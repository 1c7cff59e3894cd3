# zavrik_objdump_imports(LISTING OUT): the imports of an executable as "DLL function" each (an
# import by ordinal as "DLL #ORDINAL"), from the listing `objdump -p` prints of it, in OUT. Two
# formats: up to binutils 2.43 a function's line is its address, its hint in decimal and its
# name ("vma:  Hint/Ord Member-Name Bound-To"); from 2.44 its address, its ordinal or <none>, its
# hint in hexadecimal and its name or <none> ("vma:     Ordinal  Hint  Member-Name  Bound-To").
# Stops with an error naming the DLL whose table gives no function in either format, so that a
# third format fails the check rather than pass it with fewer imports.
function(zavrik_objdump_imports listing out)
  string(REGEX MATCHALL "\tDLL Name: [^\n]+(\n\t[^\n]*)*" tables "${listing}")
  set(imported "")
  foreach(table IN LISTS tables)
    string(REGEX MATCH "DLL Name: ([^\n]+)" ignored "${table}")
    string(STRIP "${CMAKE_MATCH_1}" dll)
    string(TOUPPER "${dll}" dll)
    string(REGEX MATCHALL "\n\t[0-9a-fA-F]+[ \t]+[^\n]+" lines "${table}")
    set(read 0)
    foreach(line IN LISTS lines)
      string(REGEX MATCHALL "[^ \t\n]+" fields "${line}")
      list(LENGTH fields count)
      if(count EQUAL 3)
        # Address, hint, name.
        list(GET fields 1 number)
        list(GET fields 2 name)
      elseif(count EQUAL 4)
        # Address, ordinal, hint, name.
        list(GET fields 1 number)
        list(GET fields 3 name)
      else()
        message(FATAL_ERROR "${dll}: an import line of no known format:${line}")
      endif()
      if(name STREQUAL "<none>")
        set(name "#${number}")
      endif()
      list(APPEND imported "${dll} ${name}")
      math(EXPR read "${read} + 1")
    endforeach()
    if(read EQUAL 0)
      message(FATAL_ERROR "${dll}: no imported function read from objdump's listing, in either format")
    endif()
  endforeach()
  if(NOT imported)
    message(FATAL_ERROR "no import found in objdump's listing: no \"DLL Name:\" table, or none read")
  endif()
  set(${out} "${imported}" PARENT_SCOPE)
endfunction()
