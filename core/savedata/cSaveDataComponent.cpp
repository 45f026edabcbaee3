/*
 * Turns a save record into file bytes and back, and decides when the file on disk may be replaced.
 * A save passes through PrepareSave, WritePrepared and FinishSave, which hand the work on in the
 * m_Prepared members; SaveFile runs the three in a row. A load reads the whole file, decodes it
 * into the record and keeps the raw bytes for a later copy. The two directions meet in
 * m_bWriteBlocked, which a load sets and PrepareSave obeys, and in the notes on the last write,
 * which a load or a delete clears.
 */
#include "core/savedata/cSaveDataComponent.h"

#include "core/remotedata/Base64.h"
#include "core/remotedata/PlintharMain.h"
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

// The stream is taken by value so that the unencrypted case can hand the same buffer back without
// copying it.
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
    // Owns the decrypted bytes outside the if block, because `stream` is only a view of them.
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

// True also covers a blocked save, where no hook ran and nothing was written; IsWriteBlocked tells
// the two apart.
bool cSaveDataComponent::SaveFile(const std::string& fileName)
{
    switch (PrepareSave(fileName))
    {
    case ePrepared::BLOCKED:
        // The file that could not be read, or moved aside, must not be replaced by this run's record.
        return true;
    case ePrepared::UNCHANGED:
        FinishSave(true);
        return true;
    case ePrepared::WRITE:
        break;
    }
    const bool written = WritePrepared();
    FinishSave(written);
    return written;
}

cSaveDataComponent::ePrepared cSaveDataComponent::PrepareSave(const std::string& fileName)
{
    if (m_bWriteBlocked)
        return ePrepared::BLOCKED;
    // Runs before the stream is made, so whatever the hook changes in the record is part of this
    // save.
    BeforeSave();
    WriteStreamInto(m_PreparedStream);
    m_sPreparedFile.assign(fileName);
    Paths::JoinInto(m_sPreparedPath, Paths::Persistent(), fileName);
    // A record unchanged since this run last wrote it to this file is already there, as long as the
    // file is still the one written: anything done to it from outside changes its identity.
    if (fileName == m_sLastWrittenFile && m_PreparedStream == m_LastWrittenStream &&
        Files::IdentityOf(m_sPreparedPath) == m_LastWrittenIdentity)
    {
        // m_PreparedIdentity is empty at this point, so FinishSave(true) leaves the last-write
        // notes alone and only runs AfterSave.
        return ePrepared::UNCHANGED;
    }
    if (m_UseEncryption)
    {
        // The key is decoded again only when the game id it comes from changes.
        const std::string& gameId = PlintharMain::GetUniqueGameID();
        // An empty key counts as not decoded yet and is asked for again at each save, even under
        // the same id. Doing this here means WritePrepared needs only m_Key and never the game id.
        if (gameId != m_sKeyGameId || m_Key.empty())
        {
            m_sKeyGameId = gameId;
            m_Key = RemoteDataFile::GameIDKey();
        }
    }
    return ePrepared::WRITE;
}

// Works from the prepared members, the key and the encryptor alone. The last-write notes and the
// hooks are left to FinishSave, which is what lets this step run on another thread.
bool cSaveDataComponent::WritePrepared()
{
    // Cleared first, so that a save failing below does not carry the identity of an earlier write.
    m_PreparedIdentity = Files::Identity{};
    std::span<const std::uint8_t> bytes = m_PreparedStream;
    if (m_UseEncryption)
    {
        if (!m_Encryptor.Encrypt(m_Key, m_PreparedStream, m_PreparedBytes))
        {
            Log::Error("cSaveDataComponent.SaveFile( {} ) could not encrypt the record", m_SaveKey);
            return false;
        }
        bytes = m_PreparedBytes;
    }
    if (!Files::WriteAtomic(m_sPreparedPath, bytes, &m_PreparedIdentity))
    {
        Log::Error("cSaveDataComponent.SaveFile( {} ) failed: the file was not written", m_sPreparedFile);
        return false;
    }
    return true;
}

void cSaveDataComponent::FinishSave(bool written)
{
    if (!written)
    {
        // With the notes gone the next save cannot count as unchanged, so it writes in full even
        // if the record is the same.
        ForgetLastWrite();
        return;
    }
    if (m_PreparedIdentity != Files::Identity{})
    {
        // Written: the file now holds the prepared stream. Swapped, not copied, so that both buffers
        // keep their room for the next saves.
        m_sLastWrittenFile.assign(m_sPreparedFile);
        // The prepared buffer now holds the older stream, which is only spare room until the next
        // PrepareSave fills it.
        m_LastWrittenStream.swap(m_PreparedStream);
        m_LastWrittenIdentity = m_PreparedIdentity;
        m_PreparedIdentity = Files::Identity{};
    }
    AfterSave();
}

void cSaveDataComponent::ForgetLastWrite()
{
    m_sLastWrittenFile.clear();
    m_LastWrittenStream.clear();
    m_LastWrittenIdentity = Files::Identity{};
}

cSaveDataComponent::eLoadResult cSaveDataComponent::LoadFile(const std::string& fileName)
{
    BeforeLoad();
    // A load can replace the record or move the file away, so the next save must not rely on the
    // previous write.
    ForgetLastWrite();
    // Dropped before the read, so that after a failed load KeepCopyOfLoadedFile cannot keep bytes
    // from an earlier one. m_bWriteBlocked is not reset here: a later load that succeeds does not
    // lift the block.
    m_sLoadedFile.clear();
    m_LoadedBytes.clear();
    m_bLoadedCopyKept = false;
    m_sReadProblem.clear();
    const std::string path = PathOf(fileName);
    Files::ReadResult read = Files::Read(path, MAX_FILE_BYTES);
    eLoadResult result = eLoadResult::LOADED;
    std::string error;
    switch (read.m_Status)
    {
    case Files::eReadStatus::MISSING:
        // Not logged as an error, and saving stays allowed, so the next save creates the file.
        result = eLoadResult::MISSING;
        break;
    case Files::eReadStatus::UNREADABLE:
        result = eLoadResult::UNREADABLE;
        break;
    case Files::eReadStatus::NOT_A_FILE:
        error = "the file is " + read.m_sError + ", not a file the game wrote";
        result = eLoadResult::REFUSED;
        break;
    case Files::eReadStatus::TOO_LARGE:
        error = "the file is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes";
        result = eLoadResult::REFUSED;
        break;
    case Files::eReadStatus::OK:
        if (!DecodeFile(read.m_Data, error))
            result = eLoadResult::REFUSED;
        break;
    }
    if (result == eLoadResult::LOADED)
    {
        m_sLoadedFile = fileName;
        // The bytes are as they were on disk, still encrypted if the file was, so a kept copy
        // matches the file exactly. DecodeFile only viewed them, so they can be moved now.
        m_LoadedBytes = std::move(read.m_Data);
    }
    else if (result == eLoadResult::UNREADABLE)
    {
        // The file may be whole; only the reading failed. Moving it aside or saving over it would
        // lose the player's progress, so it stays as it is and this run writes nothing to it.
        m_sReadProblem = read.m_sError;
        m_bWriteBlocked = true;
        Log::Error("cSaveDataComponent.LoadFile( {} ) cannot read the file ({}); it is kept as it is and not "
                   "saved over this run",
                   fileName, read.m_sError);
    }
    else if (result == eLoadResult::REFUSED)
    {
        Log::Error("cSaveDataComponent.LoadFile( {} ) failed with: {}", fileName, error);
        // Saving stays allowed only once the damaged file has left its place.
        if (!MoveAside(path))
            m_bWriteBlocked = true;
    }
    // Comes last, so a repair in the hook finds the loaded bytes in place and can call
    // KeepCopyOfLoadedFile.
    AfterLoad();
    return result;
}

namespace
{
// The first of name.corrupt-SECONDS, name.corrupt-SECONDS-1, ... that holds nothing (not even a
// link to nothing); empty when a thousand are taken.
std::string FreeAsideName(const std::string& path)
{
    // At second 5000, save.dat gives save.dat.corrupt-5000, and save.dat.corrupt-5000-1 if that is
    // taken.
    const std::string stem = path + ".corrupt-" + std::to_string(Clock::UnixSeconds());
    std::string target = stem;
    for (int n = 1; Files::IdentityOf(target); ++n)
    {
        // The stem and the endings -1 to -999 make up the thousand names; n reaches 1000 when -999
        // was taken too.
        if (n >= 1000)
            return {};
        target = stem + "-" + std::to_string(n);
    }
    return target;
}
} // namespace

bool cSaveDataComponent::MoveAside(const std::string& path)
{
    const std::string target = FreeAsideName(path);
    if (!target.empty() && Files::Move(path, target))
    {
        Log::Warning("The damaged save file was kept as {}", target);
        return true;
    }
    Log::Error("The damaged save file {} could not be moved aside; {} writes nothing this run", path,
               m_SaveKey);
    return false;
}

bool cSaveDataComponent::KeepCopyOfLoadedFile(std::string_view reason)
{
    // Several fields reset after one load share a single copy, and the log names only the reason
    // given first.
    if (m_bLoadedCopyKept)
        return true;
    if (m_sLoadedFile.empty())
    {
        Log::Warning("cSaveDataComponent {}: {} is reset, and no loaded file is there to keep", m_SaveKey,
                     reason);
        return false;
    }
    // The copy is written from memory, not from the disk, because a save may have replaced the
    // file since the load.
    const std::string target = FreeAsideName(PathOf(m_sLoadedFile));
    if (target.empty() || !Files::WriteAtomic(target, m_LoadedBytes))
    {
        Log::Error("cSaveDataComponent {}: {} is reset, and the copy of {} as loaded could not be kept",
                   m_SaveKey, reason, m_sLoadedFile);
        return false;
    }
    // Set only once the copy is written, so after a failure the next call tries again.
    m_bLoadedCopyKept = true;
    Log::Warning("cSaveDataComponent {}: {} is reset; {} as it was loaded is kept as {}", m_SaveKey, reason,
                 m_sLoadedFile, target);
    return true;
}

void cSaveDataComponent::DeleteFile(const std::string& fileName)
{
    BeforeDelete();
    // The next save then creates the file again even if the record has not changed.
    ForgetLastWrite();
    const std::string path = PathOf(fileName);
    // A failed removal is only logged; AfterDelete runs all the same.
    if (Files::Exists(path) && !Files::Remove(path))
        Log::Error("cSaveDataComponent.DeleteFile( {} ) could not remove the file", fileName);
    AfterDelete();
}

// The text holds the plain stream whatever m_UseEncryption says, so it is not the Base64 of the
// file.
std::string cSaveDataComponent::SerializeObjectToString() const
{
    return Base64::Encode(SaveDataToStream());
}

// No hook runs here, so a record that relies on a repair in AfterLoad does not get it from this
// call.
bool cSaveDataComponent::DeserializeObjectFromString(std::string_view text)
{
    // Must live until ObjectToSaveData returns, because the graph's texts point into these bytes.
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
    // A fixed text; no record is turned into XML.
    return "Can't get xml serialsation in non editor builds";
}
