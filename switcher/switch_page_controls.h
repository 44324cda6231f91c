#pragma once
// The controls both switcher programs' Switch pages have under the same ids: the factory reset,
// the link's connect button and choice, the EDID window and the two device searches.  Other pages
// and the shell send these ids to the Switch page as commands.
struct SwitchPageControls {
    enum SharedId {
        FactoryReset = 2000,
        Connect = 2001,
        Edid = 2002,
        FindViaLan = 2003,
        ConnectionType = 2004,
        Rs232 = 2005,
        Network = 2006,
        FindViaRs232 = 2013,
    };
};
