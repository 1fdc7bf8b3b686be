#include "vellum/storage/open_file_storage_extension.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/parsed_data/attach_info.hpp"
#include "vellum/storage/storage_extension.hpp"
#include "vellum/transaction/transaction_manager.hpp"

namespace vellum {

namespace {

unique_ptr<Catalog> OpenFileStorageAttach(optional_ptr<StorageExtensionInfo> storage_info, ClientContext &context,
                                          AttachedDatabase &db, const std::string &name, AttachInfo &info,
                                          AttachOptions &options) {
	throw NotImplementedException("Attaching the data file \"%s\" as a database is not implemented yet", info.path);
}

unique_ptr<TransactionManager> OpenFileStorageTransactionManager(optional_ptr<StorageExtensionInfo> storage_info,
                                                                 AttachedDatabase &db, Catalog &catalog) {
	throw NotImplementedException("Attaching a data file as a database is not implemented yet");
}

} // namespace

unique_ptr<StorageExtension> OpenFileStorageExtension::Create() {
	auto result = make_uniq<StorageExtension>();
	result->attach = OpenFileStorageAttach;
	result->create_transaction_manager = OpenFileStorageTransactionManager;
	return result;
}

} // namespace vellum
