// picture-check: lists every picture that a screen template or the art catalogue names and that the game
// folder's data set lacks or holds at another size, grouped by who draws it. Prints nothing and exits 0
// when all is well; exits 1 when something is listed, 2 on bad use or an unreadable data set.
//   picture-check --game-dir GAME_FOLDER [--owner NAME] [--catalogue-only]
//   picture-check --sources DATA_FOLDER [...]   the same on the sizes the picture lists give (no art needed)
//   picture-check --wanted           prints every picture the templates name, with the pane naming it
//   picture-check --panes TEMPLATE   prints the template's panes with their places on the screen, the
//                                    plan a screen's picture is drawn to
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "framework/TView.h"
#include "framework/TWindow.h"
#include "framework/USmallViews.h"
#include "screens/ScreenBuilders.h"
#include "tools/PictureCheck.h"

namespace {

// The screen builders the game registers, in its order.
const std::vector<tools::NamedBuilder>& GameBuilders() { return ScreenBuilders(); }

void PrintPanes(const TView* view, int32_t left, int32_t top, int depth)
{
    const int32_t x = left + view->fLocation.h, y = top + view->fLocation.v;
    std::string id(4, ' ');
    for (int i = 0; i < 4; ++i) id[size_t(i)] = char((view->fIdentifier >> (24 - 8 * i)) & 0xFF);
    const auto* picture = dynamic_cast<const TPicture*>(view);
    std::printf("%*s%s '%s' %d %d %d %d%s%s", depth * 2, "", view->GetRuntimeClass()->fClassName, id.c_str(),
                int(x), int(y), int(view->fSize.h), int(view->fSize.v), view->fShown ? "" : " hidden",
                view->fEnabled ? " enabled" : "");
    if (picture && picture->fPictureId > 0) std::printf(" picture %d", int(picture->fPictureId));
    std::printf("\n");
    for (const TView* sub : view->fSubViews) PrintPanes(sub, x, y, depth + 1);
}

int PrintTemplate(int32_t number)
{
    for (const tools::NamedBuilder& entry : GameBuilders()) {
        if (!entry.fBuilder) continue;
        TView* root = entry.fBuilder(nullptr, number);
        if (!root) continue;
        std::printf("%s %d\n", entry.fName, int(number));
        PrintPanes(root, 0, 0, 0);
        if (auto* window = dynamic_cast<TWindow*>(root))
            window->CloseAndFree();
        else
            root->Free();
        return 0;
    }
    std::fprintf(stderr, "picture-check: no builder answers template %d\n", int(number));
    return 2;
}

// Every picture the templates name, with the pane that names it.
int PrintWanted()
{
    for (const tools::WantedPicture& w : tools::TemplatePictures(GameBuilders()))
        std::printf("%d %d %d %s\n", int(w.fNumber), int(w.fWidth), int(w.fHeight), w.fWhere.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::string gameDir, sources, owner;
    bool catalogueOnly = false, badUse = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--game-dir" && i + 1 < argc)
            gameDir = argv[++i];
        else if (arg == "--sources" && i + 1 < argc)
            sources = argv[++i];
        else if (arg == "--owner" && i + 1 < argc)
            owner = argv[++i];
        else if (arg == "--panes" && i + 1 < argc)
            return PrintTemplate(std::atoi(argv[i + 1]));
        else if (arg == "--wanted")
            return PrintWanted();
        else if (arg == "--catalogue-only")
            catalogueOnly = true;
        else
            badUse = true;
    }
    if (gameDir.empty() == sources.empty() || badUse) {
        std::fprintf(stderr, "usage: picture-check (--game-dir GAME_FOLDER | --sources DATA_FOLDER) [--owner NAME]\n"
                             "                     [--catalogue-only]\n"
                             "  lists the pictures the templates or the art catalogue name that the data set\n"
                             "  lacks or holds at another size, grouped by who draws them\n");
        return 2;
    }
    tools::PictureSizes present;
    std::string error;
    if (!(sources.empty() ? tools::ReadDataSetPictures(gameDir, present, &error)
                          : tools::ReadListedPictures(sources, present, &error))) {
        std::fprintf(stderr, "picture-check: %s\n", error.c_str());
        return 2;
    }
    std::vector<tools::WantedPicture> wanted = tools::CataloguePictures();
    if (!catalogueOnly) {
        const std::vector<tools::WantedPicture> fromTemplates = tools::TemplatePictures(GameBuilders());
        wanted.insert(wanted.end(), fromTemplates.begin(), fromTemplates.end());
    }
    std::map<std::string, std::vector<tools::PictureProblem>> byOwner;
    for (tools::PictureProblem& p : tools::CheckPictures(wanted, present))
        if (owner.empty() || p.fOwner == owner) byOwner[p.fOwner].push_back(std::move(p));
    for (const auto& [who, problems] : byOwner) {
        std::printf("%s: %zu\n", who.c_str(), problems.size());
        for (const tools::PictureProblem& p : problems) std::printf("  %d %s\n", int(p.fNumber), p.fText.c_str());
    }
    return byOwner.empty() ? 0 : 1;
}
