#include "core/savedata/cSaveDataComponent.h"

#include "core/remotedata/Base64.h"
#include "core/remotedata/RemoteDataFile.h"
#include "core/remotedata/StreamEncryption.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"

#include <string>

namespace
{
std::string PathOf(const std::string& fileName)
{
    return Paths::Join(Paths::Persistent(), fileName);
}
} // namespace

Nrbf::Limits cSaveDataComponent::ReadLimits() const
{
    Nrbf::Limits limits;
    limits.m_nMaxBytes = MAX_FILE_BYTES;
    limits.m_iMaxDepth = 32;
    return limits;
}

std::optional<Nrbf::Bytes> cSaveDataComponent::EncodeFile() const
{
    return EncodeStream(SaveDataToStream());
}

std::optional<Nrbf::Bytes> cSaveDataComponent::EncodeStream(Nrbf::Bytes stream) const
{
    if (!m_UseEncryption)
        return stream;
    const std::vector<std::uint8_t> key = RemoteDataFile::GameIDKey();
    std::optional<std::vector<std::uint8_t>> encrypted = StreamEncryption::Encrypt(key, stream);
    if (!encrypted)
    {
        Log::Error("cSaveDataComponent.SaveFile( {} ) could not encrypt the record", m_SaveKey);
        return std::nullopt;
    }
    return encrypted;
}

bool cSaveDataComponent::DecodeFile(std::span<const std::uint8_t> bytes, std::string& error)
{
    std::vector<std::uint8_t> plain;
    std::span<const std::uint8_t> stream = bytes;
    if (m_UseEncryption)
    {
        StreamEncryption::DecryptResult decrypted =
            StreamEncryption::Decrypt(RemoteDataFile::GameIDKey(), bytes);
        if (!decrypted.Ok())
        {
            error = "the file does not decrypt: " + decrypted.m_sMessage;
            return false;
        }
        plain = std::move(decrypted.m_Payload);
        stream = plain;
    }
    const Nrbf::Limits limits = ReadLimits();
    Nrbf::Graph graph; // its texts point into `stream`, which lives until the record is mapped
    Nrbf::Reader reader(limits);
    if (!reader.Parse(stream, graph))
    {
        error = reader.Error();
        return false;
    }
    return ObjectToSaveData(graph, error);
}

bool cSaveDataComponent::SaveFile(const std::string& fileName)
{
    if (m_bWriteBlocked)
    {
        // The unreadable file that is still in place must not be replaced by this run's record.
        return true;
    }
    BeforeSave();
    Nrbf::Bytes stream = SaveDataToStream();
    const std::string path = PathOf(fileName);
    // A record unchanged since this run last wrote it to this file is already there.
    if (fileName == m_sLastWrittenFile && stream == m_LastWrittenStream && Files::Exists(path))
    {
        AfterSave();
        return true;
    }
    const std::optional<Nrbf::Bytes> bytes = EncodeStream(stream);
    if (!bytes)
        return false;
    if (!Files::WriteAtomic(path, *bytes))
    {
        Log::Error("cSaveDataComponent.SaveFile( {} ) failed: the file was not written", fileName);
        ForgetLastWrite();
        return false;
    }
    m_sLastWrittenFile = fileName;
    m_LastWrittenStream = std::move(stream);
    AfterSave();
    return true;
}

void cSaveDataComponent::ForgetLastWrite()
{
    m_sLastWrittenFile.clear();
    m_LastWrittenStream.clear();
}

cSaveDataComponent::eLoadResult cSaveDataComponent::LoadFile(const std::string& fileName)
{
    BeforeLoad();
    ForgetLastWrite();
    const std::string path = PathOf(fileName);
    eLoadResult result = eLoadResult::LOADED;
    std::string error;
    if (!Files::Exists(path))
    {
        result = eLoadResult::MISSING;
    }
    else if (std::optional<Bytes> bytes = Files::ReadBytes(path, MAX_FILE_BYTES); !bytes)
    {
        error = "the file cannot be read or is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        result = eLoadResult::REFUSED;
    }
    else if (!DecodeFile(*bytes, error))
    {
        result = eLoadResult::REFUSED;
    }
    if (result == eLoadResult::REFUSED)
    {
        Log::Error("cSaveDataComponent.LoadFile( {} ) failed with: {}", fileName, error);
        if (!MoveAside(path))
            m_bWriteBlocked = true;
    }
    AfterLoad();
    return result;
}

bool cSaveDataComponent::MoveAside(const std::string& path)
{
    const std::string stem = path + ".corrupt-" + std::to_string(Clock::UnixSeconds());
    std::string target = stem;
    for (int n = 1; Files::Exists(target) && n < 1000; ++n)
        target = stem + "-" + std::to_string(n);
    if (!Files::Exists(target) && Files::Move(path, target))
    {
        Log::Warning("The unreadable save file was kept as {}", target);
        return true;
    }
    Log::Error("The unreadable save file {} could not be moved aside; {} writes nothing this run", path,
               m_SaveKey);
    return false;
}

void cSaveDataComponent::DeleteFile(const std::string& fileName)
{
    BeforeDelete();
    ForgetLastWrite();
    const std::string path = PathOf(fileName);
    if (Files::Exists(path) && !Files::Remove(path))
        Log::Error("cSaveDataComponent.DeleteFile( {} ) could not remove the file", fileName);
    AfterDelete();
}

std::string cSaveDataComponent::SerializeObjectToString() const
{
    return Base64::Encode(SaveDataToStream());
}

bool cSaveDataComponent::DeserializeObjectFromString(std::string_view text)
{
    const std::optional<std::vector<std::uint8_t>> stream = Base64::Decode(text);
    if (!stream)
        return false;
    const Nrbf::Limits limits = ReadLimits();
    Nrbf::Graph graph;
    Nrbf::Reader reader(limits);
    std::string error;
    return reader.Parse(*stream, graph) && ObjectToSaveData(graph, error);
}

std::string cSaveDataComponent::GetXMLSerialisationString()
{
    return "Can't get xml serialsation in non editor builds";
}
