#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <string>

namespace vellum {

class AttachedDatabase;
class BufferedFileWriter;
class CatalogSearchPath;
class ClientContext;
class FileOpener;
class FileSystem;
class PreparedStatementData;
class QueryProfiler;
class RandomEngine;

//! The long-lived objects of one connection, made with its `ClientContext` and owned by it.
//! No lock of its own: statements of the connection change it one at a time.
struct ClientData {
	explicit ClientData(ClientContext &context);
	~ClientData();

	//! The connection's query profiler.
	shared_ptr<QueryProfiler> profiler;
	//! The connection's temporary database ("temp", in memory); null without a database.
	shared_ptr<AttachedDatabase> temporary_objects;
	//! The statements prepared with PREPARE, by name.
	case_insensitive_map_t<shared_ptr<PreparedStatementData>> prepared_statements;
	//! The source of random(), setseed() and sampling.
	unique_ptr<RandomEngine> random_engine;
	//! Where the connection looks up names that are not fully qualified.
	unique_ptr<CatalogSearchPath> catalog_search_path;
	//! Comma-separated directories searched for relative file names.
	std::string file_search_path;
	//! The connection's file opener.
	unique_ptr<FileOpener> file_opener;
	//! The file system through which the connection reaches files; null without a database.
	unique_ptr<FileSystem> client_file_system;
	//! The writer of the query log; present only while queries are logged.
	unique_ptr<BufferedFileWriter> log_query_writer;

	//! The client data of a connection; InternalException when the context has none.
	static ClientData &Get(ClientContext &context);
	static const ClientData &Get(const ClientContext &context);
};

} // namespace vellum
