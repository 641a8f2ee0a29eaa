#pragma once
// The frame of the maker's edit controls: the style's line-edit panel.

#include "framework/XQZBevel.h"

class TBaseEditBevel : public TXQZBevel
{
public:
    TBaseEditBevel() { SetMode(bmWindows); }
};
