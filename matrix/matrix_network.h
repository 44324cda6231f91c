#pragma once
// Device discovery and the network module in the matrix program: the NetworkModule with its module
// link, the Network Settings page made by the shell, the Switch page's device list, and their wiring
// to the program (the device searches, the device's module report 0x9A, the endpoint of the network
// link, the Switch page's connect command at the end of the auto-connect, the information boxes).
//
// It must outlive the program's pages: make it before the MatrixApp and install it before WinMain,
//   MatrixNetwork network;
//   MatrixApp matrix(folders);
//   network.install(matrix);
//
// User-interface thread only.
#include "switcher/network/network_module.h"

#include <memory>

class MatrixApp;
class NetworkSettingsPage;

class MatrixNetwork {
  public:
    MatrixNetwork() = default;
    ~MatrixNetwork();
    MatrixNetwork(const MatrixNetwork &) = delete;
    MatrixNetwork &operator=(const MatrixNetwork &) = delete;

    /// Makes the module for this program and plugs it and the Network Settings page in.
    void install(MatrixApp &app);

    /// Null before install().
    NetworkModule *module() const { return m_module.get(); }
    /// The Network Settings page while it exists, else null.
    NetworkSettingsPage *page() const;

  private:
    void installSwitchPageList();
    void installNetworkPage();
    void connectModule();

    MatrixApp *m_app = nullptr;
    std::unique_ptr<NetworkModule> m_module;
};
