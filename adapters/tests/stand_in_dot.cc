// Graphviz's dot as the explain tools start it, for their tests on
// Windows: `dot -Tsvg -o FILE`, the graph on standard input. Copies what
// it is fed, unchanged, to FILE and exits with the code DOT_EXIT_CODE
// gives (0 without it); started any other way, it writes nothing and
// exits 2.
#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <cwchar>

int main() {
  int count = 0;
  wchar_t** const arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr || count != 4 || std::wcscmp(arguments[1], L"-Tsvg") != 0 ||
      std::wcscmp(arguments[2], L"-o") != 0) {
    return 2;
  }
  const HANDLE out =
      ::CreateFileW(arguments[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return 2;
  const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
  static char buffer[4096];
  DWORD got = 0;
  while (::ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got != 0) {
    DWORD put = 0;
    if (!::WriteFile(out, buffer, got, &put, nullptr) || put != got) return 2;
  }
  ::CloseHandle(out);
  const char* const code = std::getenv("DOT_EXIT_CODE");
  return code == nullptr ? 0 : std::atoi(code);
}
