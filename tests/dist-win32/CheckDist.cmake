# One static check of the Windows deployment folder.
# Usage: cmake -DOBJDUMP=... -DDIST=... -DCHECK=name "-DEXPORTS=a;b;..." -P CheckDist.cmake
cmake_policy(SET CMP0057 NEW) # IN_LIST

# What every folder must hold besides the Qt DLLs found by their imports.
set(required r10ph.dll r10hostdb.dll r10host.exe qt.conf platforms/qwindows.dll sqldrivers/qsqlite.dll
             libgcc_s_dw2-1.dll libstdc++-6.dll libwinpthread-1.dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll
             Qt6PrintSupport.dll Qt6Sql.dll translations/qtbase_pt_BR.qm)

# DLLs that come with Windows (8.1 or later) itself; anything else imported must be in the folder.
set(windows_dlls
    advapi32.dll api-ms-win-core-synch-l1-2-0.dll api-ms-win-core-winrt-l1-1-0.dll
    api-ms-win-core-winrt-string-l1-1-0.dll authz.dll comdlg32.dll d2d1.dll d3d11.dll d3d9.dll dwmapi.dll
    dwrite.dll dxgi.dll gdi32.dll imm32.dll kernel32.dll mpr.dll msvcrt.dll netapi32.dll ole32.dll oleaut32.dll
    setupapi.dll shcore.dll shell32.dll shlwapi.dll user32.dll userenv.dll uxtheme.dll version.dll winmm.dll winspool.drv
    ws2_32.dll wtsapi32.dll)

# Calls that exist on Linux (or other POSIX systems) only: one of these imported means a
# POSIX path was compiled in, or a library from the wrong system was linked.
set(linux_only
    dlopen dlsym dladdr dlclose dlerror fork vfork execve lstat fsync fdatasync sigaction sigemptyset
    sigaddset kill getrusage setrlimit getrlimit prctl syscall mmap munmap readlink realpath getpid
    geteuid getuid pthread_sigmask inotify_init __errno_location __cxa_finalize)

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

function(pe_files out)
  file(GLOB_RECURSE files ${DIST}/*.dll ${DIST}/*.exe)
  if(NOT files)
    fail("no DLL or program in ${DIST}: run scripts/build-win32.sh")
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(objdump out)
  execute_process(COMMAND ${OBJDUMP} ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    fail("${OBJDUMP} ${ARGN} failed")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The imported DLL names of a PE file, and the names of the functions imported from them.
function(imports_of file dlls_out names_out)
  objdump(dump -p ${file})
  string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
  set(dlls "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    list(APPEND dlls "${dll}")
  endforeach()
  # Member lines: "\t<vma>\t  <hint>  <name>" under each DLL Name.
  string(REGEX MATCHALL "\n\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_][A-Za-z0-9_@?$]*" members "${dump}")
  set(names "")
  foreach(member IN LISTS members)
    string(REGEX REPLACE "^.* " "" name "${member}")
    list(APPEND names "${name}")
  endforeach()
  set(${dlls_out} ${dlls} PARENT_SCOPE)
  set(${names_out} ${names} PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "Contents")
  foreach(file IN LISTS required)
    if(NOT EXISTS ${DIST}/${file})
      fail("${DIST} lacks ${file}")
    endif()
  endforeach()
  file(READ ${DIST}/qt.conf conf)
  if(NOT conf MATCHES "\\[Paths\\]" OR NOT conf MATCHES "Plugins *= *\\.\n")
    fail("qt.conf does not point Qt at the plug-in folders beside the program:\n${conf}")
  endif()

elseif(CHECK STREQUAL "Machine")
  pe_files(files)
  foreach(file IN LISTS files)
    objdump(head -f ${file})
    if(NOT head MATCHES "file format pei-i386" OR NOT head MATCHES "architecture: i386")
      fail("${file} is not a 32-bit x86 PE file:\n${head}")
    endif()
  endforeach()

elseif(CHECK STREQUAL "Imports")
  pe_files(files)
  file(GLOB shipped RELATIVE ${DIST} ${DIST}/*.dll)
  string(TOLOWER "${shipped}" shipped)
  foreach(file IN LISTS files)
    imports_of(${file} dlls names)
    if(NOT dlls)
      fail("${file} imports nothing: the import table was not read")
    endif()
    foreach(dll IN LISTS dlls)
      string(TOLOWER "${dll}" key)
      if(NOT key IN_LIST shipped AND NOT key IN_LIST windows_dlls)
        fail("${file} imports ${dll}, which is neither in ${DIST} nor part of Windows")
      endif()
    endforeach()
  endforeach()

elseif(CHECK STREQUAL "NoLinuxOnlySymbols")
  pe_files(files)
  foreach(file IN LISTS files)
    imports_of(${file} dlls names)
    if(NOT names)
      fail("${file} imports no function by name: the import table was not read")
    endif()
    foreach(dll IN LISTS dlls)
      if(dll MATCHES "\\.so(\\.|$)")
        fail("${file} imports the Linux library ${dll}")
      endif()
    endforeach()
    foreach(name IN LISTS linux_only)
      if(name IN_LIST names)
        fail("${file} imports ${name}, which Windows does not have")
      endif()
    endforeach()
  endforeach()

elseif(CHECK STREQUAL "HostLoadsThePluginByName")
  # r10host.exe loads the plug-in at run time (as the plant's host does) and resolves each
  # export by name: no import of r10ph.dll, the names in its image, each one exported.
  imports_of(${DIST}/r10host.exe dlls names)
  string(TOLOWER "${dlls}" dlls)
  if("r10ph.dll" IN_LIST dlls)
    fail("r10host.exe imports r10ph.dll at load time; it must load it as a host does")
  endif()
  file(STRINGS ${DIST}/r10host.exe wide ENCODING UTF-16LE)
  if(NOT wide MATCHES "/r10ph\\.dll")
    fail("r10host.exe does not name r10ph.dll as the plug-in beside it")
  endif()
  objdump(dump -p ${DIST}/r10ph.dll)
  set(exports ${EXPORTS})
  foreach(name IN LISTS exports)
    # One name at a time: the image's other strings hold brackets that would break a list.
    file(STRINGS ${DIST}/r10host.exe resolved REGEX "^${name}$")
    if(NOT resolved)
      fail("r10host.exe does not resolve ${name}")
    endif()
    if(NOT dump MATCHES "\\] ${name}\n")
      fail("r10host.exe resolves ${name}, which r10ph.dll does not export")
    endif()
  endforeach()

else()
  fail("unknown check '${CHECK}'")
endif()
message(STATUS "${CHECK}: ok")
