#include "vellum/main/client_file_system.hpp"

#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

ClientFileSystem::ClientFileSystem(ClientContext &context) : context(context) {}

FileSystem &ClientFileSystem::GetFileSystem() const {
	return *DBConfig::GetConfig(context).file_system;
}

optional_ptr<FileOpener> ClientFileSystem::GetOpener() const {
	return ClientData::Get(context).file_opener.get();
}

} // namespace vellum
