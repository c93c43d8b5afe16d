# Writes the program's version source: the project's version, and `git describe` when the
# sources are a git checkout. Run at every build; the file changes only when the text does.
execute_process(COMMAND git -C "${SOURCE_DIR}" describe --always --dirty --tags
                OUTPUT_VARIABLE described OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed ERROR_QUIET)
if(failed)
  set(described "")
endif()
set(text "// Written by cmake/Version.cmake.\n#include \"runtime/Version.h\"\n\nnamespace ct {\nconst char* versionNumber() { return \"${VERSION}\"; }\nconst char* versionDescribed() { return \"${described}\"; }\n}  // namespace ct\n")
file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
