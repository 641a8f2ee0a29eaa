#pragma once
// The frame of the maker's edit controls: the style's line-edit panel.

#include "framework/XQZExport.h"
#include "framework/XQZBevel.h"

class XQZ_EXPORT TBaseEditBevel : public TXQZBevel
{
public:
    TBaseEditBevel() { SetMode(bmWindows); }
};
