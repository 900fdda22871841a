# The program is built hardened the way Debian builds its own binaries: stack
# protector, stack-clash probes, fortified libc calls, control-flow
# protection, a position-independent executable and relocations made
# read-only before main. A flag this compiler or target lacks is left out
# (x86's -fcf-protection is -mbranch-protection on arm64), so cross builds
# keep what their target has.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

# Windows (mingw-w64): the stack protector (its libssp linked in), fortified
# calls, and an image that the loader may place anywhere in the 64-bit space
# (ASLR with high entropy) with data that cannot be run (DEP). Stack-clash
# probes are left out: mingw's g++ 12 crashes on them in real code (in
# seh_emit_stackalloc), although a probe on a trivial file accepts the flag.
if(WIN32)
  add_compile_options(-fstack-protector-strong $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                      $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  # On the link line too: it brings libssp in.
  add_link_options(-fstack-protector-strong LINKER:--dynamicbase,--nxcompat,--high-entropy-va)
  return()
endif()

function(dipcalc_add_compile_flag_if_known flag)
  string(MAKE_C_IDENTIFIER "DIPCALC_CXX_HAS${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    add_compile_options(${flag})
  endif()
  set(${known} ${${known}} PARENT_SCOPE)
endfunction()

dipcalc_add_compile_flag_if_known(-fstack-protector-strong)
dipcalc_add_compile_flag_if_known(-fstack-clash-protection)
dipcalc_add_compile_flag_if_known(-fcf-protection)
if(NOT DIPCALC_CXX_HAS_fcf_protection)
  dipcalc_add_compile_flag_if_known(-mbranch-protection=standard)
endif()

# Fortified calls need the optimiser; an unoptimised build would only get a
# warning, which -Werror makes an error. A compiler that fortifies by itself
# is overridden rather than warned about a second definition.
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE>
                    $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)

# Position-independent as an executable (-fPIE, not the -fPIC CMake gives a
# static library, which would keep calls within the program interposable).
dipcalc_add_compile_flag_if_known(-fPIE)
check_linker_flag(CXX -pie DIPCALC_LINKER_HAS_PIE)
if(DIPCALC_CXX_HAS_fPIE AND DIPCALC_LINKER_HAS_PIE)
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>)
endif()

check_linker_flag(CXX "LINKER:-z,relro,-z,now" DIPCALC_LINKER_HAS_RELRO_NOW)
if(DIPCALC_LINKER_HAS_RELRO_NOW)
  add_link_options(LINKER:-z,relro,-z,now)
endif()
