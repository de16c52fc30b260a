// The game panels' link to the game.
#include "framework/UPanelHooks.h"

#include "framework/UToolBar.h"

namespace {

// Keeps the single set of game callbacks that the panels share, and supplies fallback answers for
// empty ones, since calling an empty std::function throws.
PanelGameHooks& Hooks()
{
    static PanelGameHooks hooks;
    return hooks;
}

} // namespace

void InstallPanelGameHooks(PanelGameHooks hooks)
{
    // Replaces the whole set, so a field left empty in the new one loses its earlier callback.
    Hooks() = std::move(hooks);
}

PanelGameHooks& GetPanelGameHooks()
{
    return Hooks();
}

namespace panel {

int32_t CurrentPower()
{
    return Hooks().fCurrentPower ? Hooks().fCurrentPower() : -1;
}

std::string CountryName(int32_t country)
{
    return Hooks().fCountryName ? Hooks().fCountryName(country) : std::string();
}

std::string ProvinceName(int32_t province)
{
    return Hooks().fProvinceName ? Hooks().fProvinceName(province) : std::string();
}

std::string FormatMoney(int32_t amount)
{
    const ToolbarGameHooks& toolbar = GetToolbarGameHooks();
    // Money and text formatting come from the toolbar's hooks; without a formatter 1500 becomes
    // plain "1500".
    return toolbar.fFormatMoney ? toolbar.fFormatMoney(amount) : std::to_string(amount);
}

std::string FormatText(const std::string& templ, const std::vector<std::string>& args)
{
    const ToolbarGameHooks& toolbar = GetToolbarGameHooks();
    return toolbar.fFormatText ? toolbar.fFormatText(templ, args) : templ;
}

} // namespace panel
