# Copies a text file with CR LF line ends, the ones Notepad and the other
# Windows tools expect:
#   cmake -DIN=README.md -DOUT=README.txt -P crlf.cmake
file(READ "${IN}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUT}" "${text}")
