// Not built: the input of the test that a warning of the catalogue tools fails the
// build. The English text below is wrapped onto a second line, which the tools take
// for an unterminated text.

//% "A text that runs on
// past the end of its line"
const char* const text = QT_TRID_NOOP("test.wrappedtext");
