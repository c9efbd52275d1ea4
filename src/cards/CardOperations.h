#pragma once
// What the parameter dialog asks of the link thread above it: the parameter file, the loading of the block
// into one card and the move of a card to another screen. The link thread implements it, so the card
// protocol's folder needs nothing from the link's.

#include "cards/CardPacket.h"
#include "screens/Screens.h"
#include "screens/Settings.h"

#include <optional>

class CardOperations {
public:
    virtual ~CardOperations() = default;
    virtual void WriteParamFile(ScreenId id, const ScreenGeometry& panel) = 0;
    virtual void LoadCardParams(ScreenId id, const std::optional<Mac>& mac, const ScreenGeometry& panel) = 0;
    virtual void SetCardRole(const Mac& mac, int oldRole, int newRole) = 0;
};
