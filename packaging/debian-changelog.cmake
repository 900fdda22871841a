# The newest release entry of NEWS as a Debian changelog: the entry's version
# and text, its release date as the entry's date, the maintainer as its
# author. NEWS heads each release with "dipcalc VERSION (YYYY-MM-DD)" at the
# start of a line; the indented lines below it are the entry.

# Debian's date form names the day of the week: Sakamoto's rule gives it.
function(dipcalc_debian_date year month day out)
  string(REGEX REPLACE "^0" "" m "${month}")
  string(REGEX REPLACE "^0" "" d "${day}")
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR index "${m} - 1")
  list(GET offsets ${index} offset)
  list(GET months ${index} month_name)
  set(y ${year})
  if(m LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${d}) % 7")
  list(GET weekdays ${weekday} weekday_name)
  set(${out} "${weekday_name}, ${day} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

function(dipcalc_debian_changelog news out)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${news})
  file(READ ${news} text)
  set(release_line "(^|\n)dipcalc ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)\n")
  string(REGEX MATCH "${release_line}" header "${text}")
  if(NOT header)
    message(FATAL_ERROR "${news} has no release line \"dipcalc VERSION (YYYY-MM-DD)\"")
  endif()
  set(version ${CMAKE_MATCH_2})
  dipcalc_debian_date(${CMAKE_MATCH_3} ${CMAKE_MATCH_4} ${CMAKE_MATCH_5} date)
  if(NOT version STREQUAL PROJECT_VERSION)
    message(WARNING "the newest release in ${news} is ${version}, the project's version is ${PROJECT_VERSION}")
  endif()

  string(FIND "${text}" "${header}" start)
  string(LENGTH "${header}" length)
  math(EXPR start "${start} + ${length}")
  string(SUBSTRING "${text}" ${start} -1 entry)
  string(FIND "${entry}" "\ndipcalc " next)
  if(next GREATER -1)
    string(SUBSTRING "${entry}" 0 ${next} entry)
  endif()
  string(REGEX REPLACE "^\n+" "" entry "${entry}")
  string(REGEX REPLACE "\n+$" "" entry "${entry}")

  file(GENERATE OUTPUT ${out} CONTENT
"dipcalc (${version}) unstable; urgency=medium

${entry}

 -- ${DIPCALC_MAINTAINER}  ${date}
")
endfunction()
