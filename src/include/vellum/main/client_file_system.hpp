#pragma once

#include "vellum/main/opener_file_system.hpp"

namespace vellum {

//! The file system through which one connection's queries reach files: the configured file
//! system with the connection's opener and the database's access rules.
class ClientFileSystem : public OpenerFileSystem {
public:
	explicit ClientFileSystem(ClientContext &context);

	FileSystem &GetFileSystem() const override;
	optional_ptr<FileOpener> GetOpener() const override;

private:
	ClientContext &context;
};

} // namespace vellum
