#pragma once

#include <mutex>
#include <string>

namespace vellum {

class DatabaseInstance;

//! The named credentials of a database.
//!
//! Least form: the settings of persistent secrets and the initialisation for a database;
//! creating and looking up secrets comes with the secret manager proper.
class SecretManager {
public:
	SecretManager();
	virtual ~SecretManager();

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
