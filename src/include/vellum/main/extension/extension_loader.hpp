#pragma once

#include <string>

namespace vellum {

class DatabaseInstance;
struct CreateAggregateFunctionInfo;
struct CreateScalarFunctionInfo;

//! The handle through which one extension registers what it brings into one database, made
//! for the duration of the extension's Load. Functions go into the system catalog inside the
//! system transaction, on the thread that loads the extension.
class ExtensionLoader {
public:
	ExtensionLoader(DatabaseInstance &db, std::string extension_name);

	DatabaseInstance &GetDatabaseInstance() { return db; }
	const std::string &GetExtensionName() const { return extension_name; }

	//! Creates the function in the system catalog under the info's conflict mode; raises what
	//! the catalog raises.
	void RegisterFunction(CreateScalarFunctionInfo &info);
	void RegisterFunction(CreateAggregateFunctionInfo &info);

	//! Ends a load whose registrations all succeeded. Nothing to record yet: the extension
	//! registry that keeps a loaded extension's description comes with extension management.
	void FinalizeLoad();

	//! Loads an extension linked into the program: constructs it, runs its Load through a
	//! loader for the database and the extension's name, and finishes the load.
	template <class EXTENSION>
	static void LoadStaticExtension(DatabaseInstance &db) {
		EXTENSION extension;
		ExtensionLoader loader(db, extension.Name());
		extension.Load(loader);
		loader.FinalizeLoad();
	}

private:
	DatabaseInstance &db;
	std::string extension_name;
};

} // namespace vellum
