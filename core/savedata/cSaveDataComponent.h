#pragma once
// Save components: one record, one file. A save component sits on the save-data manager's scene
// object (cSaveDataManager.h), owns one record, and writes it as an MS-NRBF stream (engine/nrbf)
// to the file prefix + "_" + key + "." + extension in the persistent folder, through the
// encrypted-file format (core/remotedata/StreamEncryption.h) when it asks for encryption.
//
// Rules:
// - Every write is atomic (temporary file, flush, rename): a failed or interrupted write leaves the
//   previous file whole and loadable.
// - A damaged file (short, foreign, wrong key, another record class, over the reader's limits, or
//   not a regular file at all: a folder, a named pipe, a device) is never overwritten: it is moved
//   aside as name + ".corrupt-" + unix seconds with the error line
//   "cSaveDataComponent.LoadFile( NAME ) failed with: REASON", and the record keeps its defaults.
//   Should the move fail, the component writes nothing for the rest of the run instead.
// - A file that is there but cannot be read (no permission, an I/O error) is not damage: it stays
//   where it is, untouched, the record keeps its defaults and the component writes nothing for the
//   rest of the run (ReadProblem says why; the manager tells the player).
// - A readable file with a field the game has to reset (a balance that does not read) is kept
//   aside as a copy, as a damaged file is, before the next save writes over it
//   (KeepCopyOfLoadedFile).
// - A record unchanged since this component wrote it is not written again while the file on disk
//   is still the one it wrote (same inode, size and times); a file changed from outside (truncated,
//   deleted, replaced) is written again at the next save.
// - AfterLoad runs after every load attempt, successful or not, so a record's repair always runs
//   before anything reads it.
// - Loading maps the stream into a freshly constructed record: members the file lacks (an older
//   layout) come out as the record's constructor defaults, members it does not know are ignored.
//
// Writing a component (the whole of it, for a record type cSaveDataFoo):
//
//     // cSaveDataFoo.h — a plain record; non-nested so that core/Main.h can forward-declare it.
//     class cSaveDataFoo : public cSaveDataComponent::cSaveData
//     {
//     public:
//         static constexpr const char* TYPE_NAME = "cSaveDataComponent_Foo+cSaveDataFoo";
//         static constexpr std::size_t m_NumThings = 32;          // fixed sizes: not saved
//         std::array<std::int32_t, m_NumThings> m_Things{};      // fixed array: always its size
//         List<std::int32_t> m_Queue;                             // a .NET List`1
//         std::optional<std::string> m_Json;                      // text that may be null
//         void FixSaveData();                                     // repair after a load
//         template <class V> void Visit(V& v) { v("m_Things", m_Things); v("m_Queue", m_Queue); ... }
//     };
//
//     // cSaveDataComponent_Foo.h
//     class cSaveDataComponent_Foo : public cSaveDataComponentOf<cSaveDataFoo>
//     {
//     public:
//         using cSaveDataFoo = ::cSaveDataFoo;                   // the saved "outer+inner" name
//         void Awake() override { Main::SaveDataComponentFoo = this; }
//         void AfterLoad() override { m_SaveData.FixSaveData(); }
//     };
//
// The record is constructed with the component, so it exists with its defaults before any file is
// read; GetSaveData() returns it (it is replaced once, by the load). Override only the hooks the
// record needs. The scene sets the key (SetSaveKey) and the encryption flag (SetUseEncryption)
// when it adds the component to the manager's object. Registry accessors that hand the record
// out (Main::SaveDataPlayer(), Main::SaveDataStats(), Main::SaveDataAchievements()) are defined
// in each component's own .cpp, so core/Main.cpp needs none of the record headers.
//
// The records and their registry accessors:
//   cSaveDataPlayer (cSaveDataPlayer.h)                Main::SaveDataPlayer()
//   cSaveDataStats (cSaveDataStats.h)                  Main::SaveDataStats()
//   cSaveDataAchievements (cSaveDataAchievements.h)    Main::SaveDataAchievements()
// int32 counters of the records saturate (Saturating.h).
//
// Fixed-size arrays should be std::array: the loader then always leaves them at their size (a
// shorter saved array fills the front, the rest keeps defaults). Lists (List<T>) come back with
// the saved length, so the record's repair brings them to the length its accessors rely on.

#include "core/remotedata/StreamEncryption.h"
#include "engine/Component.h"
#include "engine/Files.h"
#include "engine/nrbf/Nrbf.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

class cSaveDataComponent : public Component
{
public:
    // The empty base of every save record: records hold only data fields and plain methods.
    struct cSaveData
    {
        // A deep copy through an MS-NRBF stream in memory; none when the stream does not read back.
        template <class T> static std::optional<T> DeepClone(const T& record)
        {
            T copy{};
            if (!Nrbf::Deserialize(Nrbf::Serialize(record), copy))
                return std::nullopt;
            return copy;
        }
        // Records compare field by field; the base holds nothing.
        bool operator==(const cSaveData&) const = default;
    };

    // How one load attempt ended.
    enum class eLoadResult
    {
        LOADED,     // the file's record is now the component's record
        MISSING,    // no file: the record is unchanged
        REFUSED,    // the file is damaged: the record is unchanged and the file was moved aside
        UNREADABLE, // the file could not be read (permission, I/O): it stays, and is not written this run
    };

    // Largest save file read; a real record is a few kilobytes.
    static constexpr std::size_t MAX_FILE_BYTES = 8u << 20;

    const std::string& SaveKey() const { return m_SaveKey; }
    void SetSaveKey(std::string key) { m_SaveKey = std::move(key); }
    bool UseEncryption() const { return m_UseEncryption; }
    void SetUseEncryption(bool use) { m_UseEncryption = use; }

    // Hooks, in the order the framework may call them; all do nothing here.
    // Just before the record is written.
    virtual void BeforeSave() {}
    // After a successful write.
    virtual void AfterSave() {}
    // Instead of a load, when the component's file does not exist.
    virtual void FileNotFound() {}
    // Before a load is attempted.
    virtual void BeforeLoad() {}
    // After every load attempt, successful or not.
    virtual void AfterLoad() {}
    // Before the file is deleted.
    virtual void BeforeDelete() {}
    // After the file is deleted.
    virtual void AfterDelete() {}

    // Makes the object graph read from the file the component's record. False (reason in `error`)
    // when the root is not of the component's record class or does not fit it; the record is then
    // unchanged. cSaveDataComponentOf implements it.
    virtual bool ObjectToSaveData(const Nrbf::Graph& graph, std::string& error) = 0;
    // The record's MS-NRBF stream.
    virtual Nrbf::Bytes SaveDataToStream() const = 0;
    // The same stream into `out`, through the component's own serializer (no allocation once its
    // buffers have grown).
    virtual void WriteStreamInto(Nrbf::Bytes& out) = 0;
    // The saved class name of the record ("cOuter+cInner").
    virtual std::string SaveDataTypeName() const = 0;

    // Writes the record to the file (a bare name in the persistent folder): BeforeSave, the atomic
    // write, AfterSave. False, with a log line, when the write failed (the old file is untouched and
    // AfterSave does not run). A record whose stream is the one this component last wrote to that
    // file is not written again while the file is still the one it wrote.
    bool SaveFile(const std::string& fileName);

    // SaveFile in three steps, for a save whose disk work runs on another thread:
    // - PrepareSave (main thread): BeforeSave and the record's stream as it stands now.
    // - WritePrepared (any one thread): the encryption and the atomic write of that stream.
    // - FinishSave (main thread, once the write is over): what SaveFile does after its write.
    // From PrepareSave to FinishSave the prepared stream belongs to the writing thread, and the
    // component's file is written by nothing else. None of the steps allocates once the component's
    // buffers have grown to its record.
    enum class ePrepared
    {
        WRITE,     // the stream is to be written
        UNCHANGED, // the file already holds it: nothing to write (FinishSave runs AfterSave)
        BLOCKED,   // this run writes nothing to the file (see IsWriteBlocked); no hook ran
    };
    ePrepared PrepareSave(const std::string& fileName);
    // False, with a log line, when the file was not written (the old one is untouched).
    bool WritePrepared();
    // Records the write (written) or forgets the last one (failed), and runs AfterSave when the file
    // holds the record. For UNCHANGED, pass true.
    void FinishSave(bool written);
    // Reads the file into the record: BeforeLoad, the read, AfterLoad (always). See eLoadResult.
    eLoadResult LoadFile(const std::string& fileName);
    // BeforeDelete, the file is removed (a missing file is no error), AfterDelete.
    void DeleteFile(const std::string& fileName);

    // The record's stream as the file holds it (encrypted when the component asks for it); none,
    // with a log line, when it cannot be encrypted.
    std::optional<Nrbf::Bytes> EncodeFile() const;
    // The file's bytes into the record (decrypting when asked), without hooks or moving anything
    // aside. False with the reason on failure; the record is then unchanged.
    bool DecodeFile(std::span<const std::uint8_t> bytes, std::string& error);

    // The record's MS-NRBF stream in Base64.
    std::string SerializeObjectToString() const;
    // Reads a text made by SerializeObjectToString into the record; false when it does not read.
    bool DeserializeObjectFromString(std::string_view text);
    static std::string GetXMLSerialisationString();

    // True after a file of this component could not be read, or a damaged one could not be moved
    // aside: the component then writes nothing for the rest of the run, so the file survives for a
    // person to look at.
    bool IsWriteBlocked() const { return m_bWriteBlocked; }
    // Why the last load could not read the file (it was kept in place); empty otherwise.
    const std::string& ReadProblem() const { return m_sReadProblem; }

    // Keeps the file as the last load read it beside it, as name + ".corrupt-" + unix seconds, with a
    // log line naming `reason`: for a field of a readable file that the game resets, so that the next
    // save does not destroy the only copy. Once per load; false when there is nothing loaded to keep
    // or the copy could not be written.
    bool KeepCopyOfLoadedFile(std::string_view reason);

protected:
    // The reader's bounds for this component's files.
    virtual Nrbf::Limits ReadLimits() const;

private:
    // Moves a damaged file aside; false when it stays where it is.
    bool MoveAside(const std::string& path);
    std::optional<Nrbf::Bytes> EncodeStream(Nrbf::Bytes stream) const;
    void ForgetLastWrite();

    std::string m_SaveKey;
    bool m_UseEncryption = false;
    // The save in hand (PrepareSave to FinishSave): the file, its path, the record's stream, the
    // file's bytes (the stream encrypted) and the file as it stood after the write.
    std::string m_sPreparedFile;
    std::string m_sPreparedPath;
    Nrbf::Bytes m_PreparedStream;
    Nrbf::Bytes m_PreparedBytes;
    Files::Identity m_PreparedIdentity;
    // The encryption key, decoded once from the game id it was made from.
    std::string m_sKeyGameId;
    Bytes m_Key;
    StreamEncryption::Encryptor m_Encryptor;
    bool m_bWriteBlocked = false;
    std::string m_sReadProblem;
    // The file this component last wrote in this run, the record's stream it wrote there, and the
    // file as it stood after the write.
    std::string m_sLastWrittenFile;
    Nrbf::Bytes m_LastWrittenStream;
    Files::Identity m_LastWrittenIdentity;
    // The file the last load read, its bytes as read, and whether a copy of them has been kept.
    std::string m_sLoadedFile;
    Bytes m_LoadedBytes;
    bool m_bLoadedCopyKept = false;
};

// A save component that holds its record by value: the usual base of a concrete component.
template <class TRecord> class cSaveDataComponentOf : public cSaveDataComponent
{
public:
    using Record = TRecord;

    // The record held now (the default one until a file has been loaded, then the loaded one).
    TRecord& GetSaveData() { return m_SaveData; }
    const TRecord& GetSaveData() const { return m_SaveData; }
    void SetSaveData(TRecord record) { m_SaveData = std::move(record); }

    bool ObjectToSaveData(const Nrbf::Graph& graph, std::string& error) override
    {
        // Mapped into a fresh record, so that a fault halfway, or a file of an older layout, never
        // mixes with the values held now.
        TRecord read{};
        Nrbf::Mapper mapper(graph, ReadLimits());
        if (!mapper.MapRoot(read))
        {
            error = mapper.Error();
            return false;
        }
        m_SaveData = std::move(read);
        return true;
    }

    Nrbf::Bytes SaveDataToStream() const override { return Nrbf::Serialize(m_SaveData); }
    void WriteStreamInto(Nrbf::Bytes& out) override { m_Serializer.WriteRoot(m_SaveData, out); }
    std::string SaveDataTypeName() const override { return Nrbf::RecordTypeName<TRecord>(); }

protected:
    TRecord m_SaveData{};

private:
    Nrbf::Serializer m_Serializer;
};
