// The game document: builders, open, save and the saved-game bridge.
#include "app/KelvoDocument.h"

#include "oslayer/Archive.h"
#include "oslayer/Fs.h"
#include "screens/shell/ShellTemplates.h"
#include "world/TSimMgr.h"
#include "world/USavedGame.h"

CKelvoDocument* gKelvoDocument = nullptr;

namespace {

// A family whose screens are not written yet answers none for every number, as a builder does for numbers
// that are not its own.
TView* NotWrittenYet(CHostWindow* host, int32_t number)
{
    (void)host;
    (void)number;
    gRootPane = nullptr;
    return nullptr;
}

} // namespace

const std::vector<ScreenBuilderEntry>& ScreenBuilders()
{
    static const std::vector<ScreenBuilderEntry> builders = {
        {"BuildArmoryTemplate", NotWrittenYet},       {"BuildCityProductionTemplate", NotWrittenYet},
        {"BuildIndustryTemplates", NotWrittenYet},    {"BuildDiplomacyTemplates", NotWrittenYet},
        {"BuildTradeRoundTemplates", NotWrittenYet},  {"BuildShellTemplates", BuildShellTemplates},
        {"BuildMapScreenTemplates", NotWrittenYet},   {"BuildNoticeTemplate", BuildNoticeTemplate},
        {"BuildMultiplayerTemplates", NotWrittenYet}, {"BuildShipyardTemplate", NotWrittenYet},
        {"BuildSetupTemplates", NotWrittenYet},       {"BuildBattleTemplates", NotWrittenYet},
        {"BuildTextPageTemplate", NotWrittenYet},     {"BuildTechnologyTemplates", NotWrittenYet},
        {"BuildTradeTemplates", NotWrittenYet},       {"BuildTransportTemplate", NotWrittenYet},
        {"BuildUniversityTemplate", NotWrittenYet},
    };
    return builders;
}

CKelvoDocument::CKelvoDocument()
{
    fSavedGame = new TKelvoFileBasedDocument();
    gViewFactory = new TViewFactory();
    for (const ScreenBuilderEntry& entry : ScreenBuilders()) gViewFactory->AddBuilder(entry.fBuilder);
    if (!gKelvoDocument) gKelvoDocument = this;
}

CKelvoDocument::~CKelvoDocument()
{
    delete gViewFactory;
    gViewFactory = nullptr;
    if (fSavedGame) fSavedGame->Free();
    fSavedGame = nullptr;
    if (gKelvoDocument == this) gKelvoDocument = nullptr;
}

bool CKelvoDocument::OnNewDocument()
{
    gLoadingSavedGame = 0;
    fPathName.clear();
    return true;
}

bool CKelvoDocument::OnOpenDocument(const std::string& path)
{
    gLoadingSavedGame = 1;
    std::vector<uint8_t> bytes;
    if (!ReadSavedGameFile(path, bytes)) return false;
    os::MemoryArchiveFile file(std::move(bytes));
    os::Archive archive(file, os::Archive::Mode::kLoad);
    Serialize(archive);
    fPathName = path;
    return fSavedGame && fSavedGame->fLastResult == LoadResult::kLoaded;
}

bool CKelvoDocument::OnSaveDocument(const std::string& path)
{
    CreateFolderForPath(path);
    os::MemoryArchiveFile file;
    {
        os::Archive archive(file, os::Archive::Mode::kStore);
        Serialize(archive);
        archive.Close();
    }
    if (!os::WriteWholeFile(path, file.Bytes())) return false;
    fPathName = path;
    return true;
}

void CKelvoDocument::Serialize(os::Archive& archive)
{
    TArchiveHolder holder(&archive);
    if (fSavedGame) {
        if (archive.IsLoading())
            fSavedGame->ReadDocument(holder, 0);
        else
            fSavedGame->WriteDocument(holder, 0);
    }
}

std::string CKelvoDocument::CreateFolderForPath(const std::string& path)
{
    for (size_t i = path.size(); i-- > 1;) {
        if (path[i] == '/' || path[i] == '\\') {
            const std::string folder = path.substr(0, i + 1);
            os::MakeDirectory(folder); // one level, as the save's own folder; a deeper path fails to save
            return folder;
        }
    }
    return {};
}
