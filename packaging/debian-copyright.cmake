# LICENSE as Debian's machine-readable copyright file: the holder and year
# from its copyright line, its terms as the Expat licence (Debian's name for
# this MIT licence text), folded as the format wants.
function(dipcalc_debian_copyright license out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license})
  file(READ ${license} text)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" copyright_line "${text}")
  set(holder "${CMAKE_MATCH_1}")
  string(FIND "${text}" "Permission is hereby granted" start)
  if(NOT copyright_line OR start EQUAL -1)
    message(FATAL_ERROR "${license} is not the MIT licence with a copyright line")
  endif()
  string(SUBSTRING "${text}" ${start} -1 terms)
  string(REGEX REPLACE "\n+$" "" terms "${terms}")
  string(REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " terms "${terms}")

  file(GENERATE OUTPUT ${out} CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: dipcalc
Upstream-Contact: ${DIPCALC_MAINTAINER}

Files: *
Copyright: ${holder}
License: Expat

License: Expat
 ${terms}
")
endfunction()
