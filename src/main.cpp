// Pelverin's native host: one window around the embedded page. It reads no option, variable or file of its own.
#include "platform/gtk/application.hpp"

int main() { pelverin::gtk::runApplication(); }
