#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <string>

namespace vellum {

class AttachedDatabase;
class Catalog;
class ClientContext;
class TransactionManager;
struct AttachInfo;
struct AttachOptions;
struct CheckpointOptions;

//! The own data of a storage extension, handed to its hooks.
class StorageExtensionInfo {
public:
	virtual ~StorageExtensionInfo();
};

typedef unique_ptr<Catalog> (*attach_function_t)(optional_ptr<StorageExtensionInfo> storage_info,
                                                 ClientContext &context, AttachedDatabase &db, const std::string &name,
                                                 AttachInfo &info, AttachOptions &options);
typedef unique_ptr<TransactionManager> (*create_transaction_manager_t)(optional_ptr<StorageExtensionInfo> storage_info,
                                                                       AttachedDatabase &db, Catalog &catalog);

//! A storage back end that an extension registers in the database configuration under a type
//! name: the hooks that make the catalog and the transaction manager of a database attached
//! with that type.
class StorageExtension {
public:
	virtual ~StorageExtension();

	attach_function_t attach = nullptr;
	create_transaction_manager_t create_transaction_manager = nullptr;
	shared_ptr<StorageExtensionInfo> storage_info;

	//! Called by the storage manager around every checkpoint of a database attached through
	//! the extension; the base does nothing.
	virtual void OnCheckpointStart(AttachedDatabase &db, const CheckpointOptions &checkpoint_options);
	virtual void OnCheckpointEnd(AttachedDatabase &db, const CheckpointOptions &checkpoint_options);
};

} // namespace vellum
