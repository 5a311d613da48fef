/*
 * Runs the parsed options; a negative parse code exits with 0.
 */
#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    app::Options options;
    if (int code = app::ParseOptions(argc, argv, &options)) return code < 0 ? 0 : code;
    return app::Run(options);
}
