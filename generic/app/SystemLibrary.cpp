// Keeps the system library non-empty while its layers are being filled in,
// and names the library version the hosts can log.
namespace mosaro {
const char* systemLibraryVersion() { return "0.1"; }
}  // namespace mosaro
