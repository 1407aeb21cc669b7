// The program Reelwick: the editor's start, then its event loop.
#include "editor/app/EditorStartup.h"

int main(int argc, char** argv) {
    auto session = KYZUVideoEngine::Cutbench::startEditor(argc, argv);
    return session->exec();
}
