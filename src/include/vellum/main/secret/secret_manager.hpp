#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/enums/on_create_conflict.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_data/create_secret_info.hpp"

#include <mutex>
#include <string>

namespace vellum {

class ClientContext;
class DatabaseInstance;
struct BoundStatement;
struct CatalogTransaction;

//! A CREATE SECRET with its options evaluated, as the secret manager checks and creates it. An
//! empty text means that the part was not given.
struct CreateSecretInput {
	//! Lower case.
	std::string type;
	//! Lower case.
	std::string provider;
	std::string storage_type;
	std::string name;
	vector<std::string> scope;
	case_insensitive_map_t<Value> options;
	OnCreateConflict on_conflict;
	SecretPersistType persist_type;
};

//! The named credentials of a database.
//!
//! Least form: the settings of persistent secrets and the initialisation for a database;
//! creating and looking up secrets comes with the secret manager proper (until then the bind of
//! CREATE SECRET reports that it is not implemented).
class SecretManager {
public:
	SecretManager();
	virtual ~SecretManager();

	//! The secret manager of the client's database.
	static SecretManager &Get(ClientContext &context);
	//! Checks the secret's type, provider and options and returns the whole bound CREATE SECRET.
	BoundStatement BindCreateSecret(CatalogTransaction transaction, CreateSecretInput &input);

	//! Prepares the storages for the database.
	void Initialize(DatabaseInstance &db);

	//! Refused with InvalidInputException once the manager has been initialised.
	void SetEnablePersistentSecrets(bool enabled);
	void ResetEnablePersistentSecrets();
	bool PersistentSecretsEnabled() const;
	void SetDefaultStorage(const std::string &storage);
	void ResetDefaultStorage();
	std::string DefaultStorage() const;
	//! Refused with InvalidInputException once the manager has been initialised.
	void SetPersistentSecretPath(const std::string &path);
	void ResetPersistentSecretPath();
	std::string PersistentSecretPath() const;

private:
	void ThrowOnSettingChangeIfInitialized() const;

private:
	mutable std::mutex manager_lock;
	bool initialized = false;
	bool allow_persistent_secrets = true;
	std::string default_storage = "local_file";
	std::string default_secret_path;
	std::string secret_path;
};

} // namespace vellum
