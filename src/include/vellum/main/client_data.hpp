#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class AttachedDatabase;
class CatalogSearchPath;
class ClientContext;
class FileSystem;
class QueryProfiler;

//! The long-lived objects of one connection, owned by its `ClientContext`.
//!
//! This holds only the fields that the code built so far reads.
struct ClientData {
	explicit ClientData(ClientContext &context);
	~ClientData();

	//! The connection's query profiler.
	shared_ptr<QueryProfiler> profiler;
	//! The file system through which the connection reaches files; may be null.
	unique_ptr<FileSystem> client_file_system;
	//! The connection's temporary database ("temp"); null without a database.
	shared_ptr<AttachedDatabase> temporary_objects;
	//! Where the connection looks up names that are not fully qualified.
	unique_ptr<CatalogSearchPath> catalog_search_path;

	//! The client data of a connection; InternalException when the context has none.
	static ClientData &Get(ClientContext &context);
	static const ClientData &Get(const ClientContext &context);
};

} // namespace vellum
