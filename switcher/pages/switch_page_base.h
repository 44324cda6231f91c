#pragma once
// What both switcher programs' Switch pages have under the same ids and do through the same
// command switch: "Factory Reset", "Connect", "EDID", the connection type's group box with its
// "RS-232" and "Network" choices, and the two searches for devices ("Find via LAN", "Find via
// RS-232").  A program's page lays these controls out among its own and says through the virtual
// members what each command does on it.
//
// User-interface thread only.

class SwitchPageBase {
  public:
    /// The controls every Switch page has.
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
    /// The link types as the settings store them (ctrl_mode).
    static constexpr int kSerialLink = 0;
    static constexpr int kNetworkLink = 1;

    virtual ~SwitchPageBase() = default;

  protected:
    /// A click on one of the shared controls does what the page says it does; false for any other
    /// id (the connection type's group box included).
    bool OnSharedCommand(int id);

    // ---- what a program's page does its own way ----
    virtual void factoryReset() = 0;
    virtual void connectLink() = 0;
    /// "EDID": the EDID window, once the device is known.
    virtual void openEdidWindow() = 0;
    /// "Find via LAN" and "Find via RS-232": the search for devices starts afresh.
    virtual void findViaLan() = 0;
    virtual void findViaRs232() = 0;
    /// "RS-232" or "Network" chosen: kSerialLink or kNetworkLink.
    virtual void chooseLinkType(int type) = 0;
};
