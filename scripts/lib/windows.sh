# Sourced by the scripts that check the Windows programs.

# windows_dlls EXE: prints the DLLs that EXE imports, in lower case, and
# fails naming the first one that does not come with every Windows: the
# programs are linked statically, and need nothing installed beside them.
windows_dlls() {
  local dll dlls
  dlls=$(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\s*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort | tr '\n' ' ')
  for dll in $dlls; do
    case $dll in
      advapi32.dll | comctl32.dll | gdi32.dll | kernel32.dll | msvcrt.dll | ole32.dll | shell32.dll | user32.dll) ;;
      *) echo "${1##*/} needs $dll, which Windows does not bring" >&2; return 1 ;;
    esac
  done
  echo "$dlls"
}
