// Lindwell: the application object runs the design window until it closes.
#include <memory>

#include "platform/application.h"
#include "view/design_window.h"

int main(int argc, char** argv) {
    return lw::RunApplication(argc, argv, [] { return std::make_unique<lw::TDesignWindow>(); });
}
