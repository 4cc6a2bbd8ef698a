// Pelverin's native host: one window around the embedded page. It reads no option, variable or file of its own.
#include "platform/gtk/application.hpp"

#ifdef PELVERIN_PROBE
#include "platform/gtk/probe.hpp"
int main(int argc, char** argv) {
  pelverin::gtk::probe::readArguments(argc, argv);  // the test build's options only
  pelverin::gtk::runApplication();
}
#else
int main() { pelverin::gtk::runApplication(); }
#endif
