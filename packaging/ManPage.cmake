# Makes the man page from the template and the program's own --help text, so the two agree.
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE usage RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
string(REGEX REPLACE "^usage:\n" "" usage "${usage}")
string(REGEX REPLACE "\n$" "" usage "${usage}")
# roff: a backslash is \e, a hyphen \-, and a line may not begin with a dot or quote.
string(REPLACE "\\" "\\e" usage "${usage}")
string(REPLACE "-" "\\-" usage "${usage}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" usage "${usage}")
set(COURIER_USAGE "${usage}")
configure_file("${TEMPLATE}" "${OUT}" @ONLY)
