#include "ExampleApp.h"
#include "eng/harness/Launch.h"

int main(int argc, char** argv) {
    eng::LaunchOptions options = eng::parseCommandLine(argc, argv, KELVARA_ASSET_DIR);
    ExampleApp app;
    return eng::runApplication(app, options);
}
