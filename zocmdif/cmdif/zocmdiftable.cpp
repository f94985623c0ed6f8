// The trackers' vocabulary.
#include "zocmdif/cmdif/zocmdif.h"
#include "zocmdif/cmdif/zocmdifpatterns.h"

// Macros, so that they join the string literals beside them.
#define CTRL_A "\x01"
#define CTRL_B "\x02"
#define CTRL_D "\x04"
#define CTRL_E "\x05"
#define CTRL_F "\x06"
#define CTRL_G "\x07"
#define CTRL_I "\x09"
#define CTRL_J "\x0A"
#define CTRL_K "\x0B"
#define CTRL_L "\x0C"
#define CTRL_N "\x0E"
#define CTRL_O "\x0F"
#define CTRL_P "\x10"
#define CTRL_R "\x12"
#define CTRL_S "\x13"
#define CTRL_T "\x14"
#define CTRL_U "\x15"
#define CTRL_V "\x16"
#define CTRL_W "\x17"
#define CTRL_X "\x18"
#define CTRL_Y "\x19"
#define CTRL_Z "\x1A"

namespace {

using zo::kAnyReply;
using zo::kOptionalReply;

constexpr int kWhoAmIReply = 256;

struct Command {
    eZoCommand id;
    const char* format;  ///< That of a station command starts after the letters and the station.
    const char* letters;
    int values;
    int replySize;
    char asciiReplyLetter = 0;
};

constexpr Command kCommands[] = {
    {ZOCMD_READ_CONFIG, CTRL_Z "\r", CTRL_Z, 0, kAnyReply},
    {ZOCMD_READ_STORED_CONFIG, CTRL_Z "%d\r", CTRL_Z, 1, kAnyReply},
    {ZOCMD_READ_STATUS, "S%d\r", "S", 1, kAnyReply},
    {ZOCMD_READ_ALGORITHM, "D\r", "D", 0, kAnyReply},
    {ZOCMD_SET_ALGORITHM, "D%d\r", "D", 1, kOptionalReply},
    {ZOCMD_READ_ATT_FILTER, "Y\r", "Y", 0, kAnyReply},
    {ZOCMD_SET_ATT_FILTER, "Y%s\r", "Y", 4, kOptionalReply},
    {ZOCMD_DISABLE_ATT_FILTER, "Y1\r", "Y", 0, kOptionalReply},
    {ZOCMD_READ_POS_FILTER, "X\r", "X", 0, kAnyReply},
    {ZOCMD_SET_POS_FILTER, "X%s\r", "X", 4, kOptionalReply},
    {ZOCMD_DISABLE_POS_FILTER, "X1\r", "X", 0, kOptionalReply},
    {ZOCMD_READ_FORMAT, "F\r", "F", 0, kAnyReply, 'F'},
    {ZOCMD_SET_FORMAT, "F%d\r", "F", 1, kOptionalReply},
    {ZOCMD_READ_UNITS, "U\r", "U", 0, kAnyReply},
    {ZOCMD_SET_UNITS, "U%d\r", "U", 1, kOptionalReply},
    {ZOCMD_READ_SYNC_MODE, "Z\r", "Z", 0, kAnyReply},
    {ZOCMD_SET_SYNC_MODE, "Z%d\r", "Z", 1, kOptionalReply},
    {ZOCMD_READ_FRAME_RATE, "R\r", "R", 0, kAnyReply},
    {ZOCMD_SET_FRAME_RATE, "R%d\r", "R", 1, kOptionalReply},
    {ZOCMD_READ_ALIGNMENT, "A%d\r", "A", 1, kAnyReply},
    {ZOCMD_SET_ALIGNMENT, ",%s\r", "A", 1, kOptionalReply},
    {ZOCMD_READ_STATION_MAP, CTRL_U "0\r", CTRL_U, 0, kAnyReply},
    {ZOCMD_SET_STATION_MAP, CTRL_U "0,%x\r", CTRL_U, 1, kOptionalReply},
    {ZOCMD_READ_STATION_ENABLED, CTRL_U "%d\r", CTRL_U, 1, kAnyReply},
    {ZOCMD_SET_STATION_ENABLED, ",%d\r", CTRL_U, 2, kOptionalReply},
    {ZOCMD_READ_TIP_OFFSET, "N%d\r", "N", 1, kAnyReply},
    {ZOCMD_SET_TIP_OFFSET, ",%s\r", "N", 1, kOptionalReply},
    {ZOCMD_READ_HEMISPHERE, "H%d\r", "H", 1, kAnyReply},
    {ZOCMD_SET_HEMISPHERE, ",%s\r", "H", 1, kOptionalReply},
    {ZOCMD_READ_OUTPUT_LIST, "O%d\r", "O", 1, kAnyReply},
    {ZOCMD_SET_OUTPUT_LIST, ",%s\r", "O", 1, kOptionalReply},
    {ZOCMD_READ_SOURCE_FRAME, "G\r", "G", 0, kAnyReply},
    {ZOCMD_SET_SOURCE_FRAME, "G%s\r", "G", 3, kOptionalReply},
    {ZOCMD_READ_BORESIGHT, "B%d\r", "B", 1, kAnyReply},
    {ZOCMD_SET_BORESIGHT, ",%s,%1d\r", "B", 2, kOptionalReply},
    {ZOCMD_UNBORESIGHT, "\r", CTRL_B, 0, kOptionalReply},
    {ZOCMD_READ_CHARZ, "J%d\r", "J", 1, kAnyReply},
    {ZOCMD_SET_CHARZ, ",%s\r", "J", 1, kOptionalReply},
    {ZOCMD_READ_NON_CONCETY, "K%d\r", "K", 1, kAnyReply},
    {ZOCMD_SET_NON_CONCETY, ",%s\r", "K", 1, kOptionalReply},
    {ZOCMD_READ_FS_DATA, "M%d\r", "M", 1, kAnyReply},
    {ZOCMD_SET_FS_DATA, ",%s\r", "M", 1, kOptionalReply},
    {ZOCMD_READ_STYLUS_MODE, "L%d\r", "L", 1, kAnyReply},
    {ZOCMD_SET_STYLUS_MODE, ",%d\r", "L", 1, kOptionalReply},
    {ZOCMD_RESET_TIMESTAMP, "Q2\r", "Q", 0, kOptionalReply},
    {ZOCMD_RESET_FRAME_COUNT, "Q1\r", "Q", 0, kOptionalReply},
    {ZOCMD_RESET_COUNTERS, "Q%d\r", "Q", 1, kOptionalReply},
    {ZOCMD_READ_VERBOSITY, "V\r", "V", 0, kAnyReply},
    {ZOCMD_SET_VERBOSITY, "V%d\r", "V", 1, kOptionalReply},
    {ZOCMD_RESTART, CTRL_Y "\r", CTRL_Y, 0, kOptionalReply},
    {ZOCMD_RESET_ALIGNMENT, CTRL_R "%d\r", CTRL_R, 0, kOptionalReply},
    {ZOCMD_READ_LABELS, CTRL_X "\r", CTRL_X, 0, kAnyReply},
    {ZOCMD_SET_LABEL, CTRL_X "%s\r", CTRL_X, 1, kOptionalReply},
    {ZOCMD_SAVE_CONFIG, CTRL_K "%d\r", CTRL_K, 1, kOptionalReply},
    {ZOCMD_SELECT_CONFIG, CTRL_W "%d\r", CTRL_W, 1, kOptionalReply},
    {ZOCMD_SINGLE_PNO, "P", nullptr, 0, kAnyReply},
    {ZOCMD_START_CONT, "C\r", nullptr, 0, kOptionalReply},
    {ZOCMD_STOP_CONT, "P", nullptr, 0, kOptionalReply},
    {ZOCMD_READ_SERIAL, CTRL_O "\r", CTRL_O, 0, kAnyReply},
    {ZOCMD_SET_SERIAL, CTRL_O "%s\r", CTRL_O, 1, kOptionalReply},
    {ZOCMD_READ_CTRL_G, CTRL_G "%d\r", CTRL_G, 1, kAnyReply},
    {ZOCMD_SET_CTRL_G, CTRL_G "%d,%d\r", CTRL_G, 2, kOptionalReply},
    {ZOCMD_WHO_AM_I, CTRL_V "\r", CTRL_V, 0, kAnyReply},
    {ZOCMD_STATION_WHO_AM_I, CTRL_V "%d\r", CTRL_V, 1, kAnyReply},
    {ZOCMD_READ_ECHO, CTRL_E "\r", CTRL_E, 0, kAnyReply},
    {ZOCMD_SET_ECHO, CTRL_E "%d\r", CTRL_E, 0, kAnyReply},
    {ZOCMD_SET_UTH, ",%d,%d,%d,%d\r", "@UTH", 5, kAnyReply},
    {ZOCMD_CLEAR_UTH, "@UTH0\r", "@UTH", 0, kAnyReply, '@'},
    {ZOCMD_READ_BIT_ERRORS, CTRL_T "\r", CTRL_T, 0, kAnyReply},
    {ZOCMD_CLEAR_BIT_ERRORS, CTRL_T "0\r", CTRL_T, 0, kOptionalReply},
    {ZOCMD_READ_CABLE_LENGTH, CTRL_L "%d\r", CTRL_L, 0, kAnyReply},
    {ZOCMD_SET_CABLE_LENGTH, ",%d\r", CTRL_L, 1, kOptionalReply},
    {ZOCMD_READ_SOURCE_FREQ, CTRL_F "\r", CTRL_F, 0, kAnyReply},
    {ZOCMD_SET_SOURCE_FREQ, CTRL_F "%d\r", CTRL_F, 1, kOptionalReply},
    {ZOCMD_READ_POWER_LEVEL, "@P\r", "@P", 0, kAnyReply},
    {ZOCMD_SET_POWER_LEVEL, "@P" ZO_ACCESS_NUMBER_A ",%d\r", "@P" ZO_ACCESS_NUMBER_A, 1, kOptionalReply},
    {ZOCMD_READ_MAP_COUNT, CTRL_D "1\r", CTRL_D, 0, kAnyReply},
    {ZOCMD_READ_MAP_LABELS, CTRL_D "0\r", CTRL_D, 0, kAnyReply},
    {ZOCMD_ERASE_MAPS, "W" ZO_ACCESS_NUMBER_A "\r", "W" ZO_ACCESS_NUMBER_A, 0, kOptionalReply},
    {ZOCMD_DEBUG_MODE, CTRL_A "%d,%d,%d\r", CTRL_A, 3, kOptionalReply},
    {ZOCMD_READ_BUFFERING, "@B\r", "@B", 0, kAnyReply},
    {ZOCMD_SET_BUFFERING, "@B%d\r", "@B", 1, kOptionalReply},
    {ZOCMD_READ_EXT_CHARZ, "V%d\r", "V", 1, kAnyReply},
    {ZOCMD_SET_EXT_CHARZ, ",%s\r", "V", 1, kOptionalReply},
    {ZOCMD_VR_READ_RCP_ALIGN, "\r", CTRL_A, 0, kAnyReply},
    {ZOCMD_VR_SET_RCP_ALIGN, CTRL_A "%d,%s\r", CTRL_A, 1, kOptionalReply},
    {ZOCMD_VR_READ_RCP_MAP, CTRL_B "\r", CTRL_B, 0, kAnyReply},
    {ZOCMD_VR_FORCE_RCP_ALIGN, "\r", CTRL_F, 1, kOptionalReply},
    {ZOCMD_VR_UNINSTALL, CTRL_I ZO_ACCESS_NUMBER_B ",%d\r", CTRL_I, 1, kOptionalReply},
    {ZOCMD_VR_UNLAUNCH, "\r", CTRL_L, 1, kOptionalReply},
    {ZOCMD_VR_UNLAUNCH_ALL, CTRL_L "*\r", CTRL_L, 0, kOptionalReply},
    {ZOCMD_VR_STORE_RCP_CONFIG, CTRL_S "1\r", CTRL_S, 0, kOptionalReply},
    {ZOCMD_VR_ERASE_RCP_CONFIG, CTRL_S "0\r", CTRL_S, 0, kOptionalReply},
    {ZOCMD_VR_START_ALIGN, "A1,%d,%d,%d\r", "A", 0, kOptionalReply},
    {ZOCMD_VR_STOP_ALIGN, "A0\r", "A", 0, kOptionalReply},
    {ZOCMD_VR_SETUP_ALIGN, "A2,%d,%d,%d\r", "A", 3, kOptionalReply},
    {ZOCMD_VR_READ_AA_CRITERIA, CTRL_D "\r", CTRL_D, 0, kAnyReply},
    {ZOCMD_VR_SET_AA_CRITERIA, CTRL_D "%d\r", CTRL_D, 1, kOptionalReply},
    {ZOCMD_VR_INSTALL, "I", "I", 0, kOptionalReply},
    {ZOCMD_VR_READ_MRK_CHARZ, "K%d\r", "K", 1, kAnyReply},
    {ZOCMD_VR_SET_MRK_CHARZ, ",%s\r", "K", 1, kOptionalReply},
    {ZOCMD_VR_LAUNCH, "L%d\r", "L", 1, kOptionalReply},
    {ZOCMD_VR_LAUNCH2, "L%d,%d,%d\r", "L", 3, kOptionalReply},
    {ZOCMD_VR_READ_INSTALLED, "M\r", "M", 0, kAnyReply},
    {ZOCMD_VR_READ_SERIAL, "N%d\r", "N", 1, kAnyReply},
    {ZOCMD_VR_SET_SERIAL, ",%s\r", "N", 1, kOptionalReply},
    {ZOCMD_VR_READ_REF_FRAME, "G\r", "G", 0, kAnyReply},
    {ZOCMD_VR_SET_REF_FRAME, "G2,%s\r", "G", 1, kOptionalReply},
    {ZOCMD_VR_RESET_REF_FRAME, "G3\r", "G", 0, kOptionalReply},
    {ZOCMD_VR_REF_FRAME_RT_MRK, "G0\r", "G", 0, kOptionalReply},
    {ZOCMD_VR_REF_FRAME_R_MRK, "G1\r", "G", 0, kOptionalReply},
    {ZOCMD_VR_READ_INCREMENTS, CTRL_N "%d\r", CTRL_N, 1, kAnyReply},
    {ZOCMD_VR_SET_INCREMENTS, ",%+09.5f,%+09.5f\r", CTRL_N, 1, kOptionalReply},
    {ZOCMD_VR_PHASE_STEP, CTRL_P "%d\r", CTRL_P, 1, kOptionalReply},
    {ZOCMD_VR_READ_AL_CRITERIA, CTRL_G "\r", CTRL_G, 0, kAnyReply},
    {ZOCMD_VR_SET_AL_CRITERIA, CTRL_G "%s\r", CTRL_G, 1, kOptionalReply},
    {ZOCMD_VR_READ_AL_MODE, "@A\r", "@A", 0, kAnyReply},
    {ZOCMD_VR_SET_AL_MODE, "@A%d\r", "@A", 1, kOptionalReply},
    {ZOCMD_VR_READ_OPT_MODE, CTRL_R "\r", CTRL_R, 0, kAnyReply},
    {ZOCMD_VR_SET_OPT_MODE, CTRL_R "%d\r", CTRL_R, 1, kOptionalReply},
    {ZOCMD_VR_READ_BORESIGHT, "B%d\r", "B", 1, kAnyReply},
    {ZOCMD_VR_BORESIGHT, ",1,%s\r", "B", 1, kOptionalReply},
    {ZOCMD_VR_UNBORESIGHT, ",0\r", "B", 1, kOptionalReply},
    {ZOCMD_VR_READ_CLOSE_RANGE, "@R%d\r", "@R", 1, kAnyReply},
    {ZOCMD_VR_SET_CLOSE_RANGE, ",%d\r", "@R", 1, kOptionalReply},
    {ZOCMD_KD_WHO_AM_I, CTRL_V, CTRL_V, 0, kWhoAmIReply},
    {ZOCMD_KD_STATION_WHO_AM_I, CTRL_V, CTRL_V, 1, kAnyReply},
    {ZOCMD_KD_RESTART, CTRL_Y, CTRL_Y, 0, kOptionalReply},
    {ZOCMD_KD_SINGLE_PNO, "P", "P", 0, kAnyReply},
    {ZOCMD_KD_START_CONT, "C", "C", 0, kAnyReply},
    {ZOCMD_KD_PREPARE_CHARZ, CTRL_J, CTRL_J, 0, kAnyReply},
    {ZOCMD_KD_SET_CHARZ, "J", "J", 1, kAnyReply},
    {ZOCMD_KD_READ_CHARZ, "J", "J", 0, kAnyReply},
    {ZOCMD_KD_SET_TWIRL_INFO, "J", "J", 1, kAnyReply},
    {ZOCMD_KD_READ_OUTPUT_LIST, "O", "O", 0, kAnyReply},
    {ZOCMD_KD_SET_OUTPUT_LIST, "O", "O", 1, kAnyReply},
    {ZOCMD_KD_READ_BORESIGHT, "B", "B", 0, kAnyReply},
    {ZOCMD_KD_SET_BORESIGHT, "B", "B", 1, kAnyReply},
    {ZOCMD_KD_READ_INCREMENT, CTRL_N, CTRL_N, 0, kAnyReply},
    {ZOCMD_KD_SET_INCREMENT, CTRL_N, CTRL_N, 1, kAnyReply},
    {ZOCMD_KD_READ_FILTER, "X", "X", 0, kAnyReply},
    {ZOCMD_KD_SET_FILTER, "X", "X", 1, kAnyReply},
    {ZOCMD_KD_READ_CONFIG, CTRL_Z, CTRL_Z, 0, kAnyReply},
    {ZOCMD_KD_SET_CONFIG, CTRL_Z, CTRL_Z, 1, kAnyReply},
    {ZOCMD_KD_READ_STATION_MAP, CTRL_U, CTRL_U, 0, kAnyReply},
    {ZOCMD_KD_SET_STATION_MAP, CTRL_U, CTRL_U, 1, kAnyReply},
    {ZOCMD_KD_READ_BORESIGHT_REF, "I", "I", 0, kAnyReply},
    {ZOCMD_KD_SET_BORESIGHT_REF, "I", "I", 1, kAnyReply},
    {ZOCMD_KD_READ_SOURCE_FREQ, CTRL_F, CTRL_F, 0, kAnyReply},
    {ZOCMD_KD_SET_SOURCE_FREQ, CTRL_F, CTRL_F, 1, kOptionalReply},
    {ZOCMD_KD_BURN_PROM, CTRL_P, CTRL_P, 0, kAnyReply},
};

}  // namespace

void CZoCmdIF::InitCmdStructs() {
    ClearCmdStructs();
    constexpr std::size_t kRows = ZOCMD_NONE + 1;
    m_pszCmdFmt.resize(kRows);
    m_pszCmdLetters.resize(kRows);
    m_pcRspLetter.resize(kRows);
    m_pnCmdArgs.resize(kRows);
    m_pnRspSize.resize(kRows);
}

void CZoCmdIF::InitCmds() {
    if (m_pszCmdFmt.empty()) CZoCmdIF::InitCmdStructs();
    for (const Command& command : kCommands) {
        m_pszCmdFmt[command.id] = command.format;
        m_pszCmdLetters[command.id] = command.letters;
        m_pcRspLetter[command.id] = command.asciiReplyLetter;
        m_pnCmdArgs[command.id] = command.values;
        m_pnRspSize[command.id] = command.replySize;
    }
}

void CZoCmdIF::ClearCmdStructs() {
    m_pszCmdFmt.clear();
    m_pszCmdLetters.clear();
    m_pcRspLetter.clear();
    m_pnCmdArgs.clear();
    m_pnRspSize.clear();
}
