// Any bytes as an instrument's answers: the link's identification, header, block, stream and
// acknowledge readers take them without crashing and every wait ends.
//
// Input: one byte choosing the conversation, then the instrument's answers separated by the two
// bytes FF FF. Each time the link writes (a probe, a command) the next answer arrives; a purge
// drops only what has arrived. Time passes by itself (a millisecond each time the link looks at
// the clock), so a silent or endlessly busy instrument runs into the link's time limits at once.
#include "ScriptedLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // This target's scripts separate the answers by FF FF (its corpus predates binary records).
    dvfuzz::ScriptedLine line(dvfuzz::splitAnswers(QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)),
                                                   QByteArrayLiteral("\xFF\xFF")));
    dvfuzz::RunningClock clock;
    dv::LinkObserver quiet;
    dv::LinkSession session(line, clock, &quiet);
    session.setTimeScale(0.05);
    const uint8_t choice = data[0];
    switch (choice % 8) {
    case 0: // line family: wake-up, then the identification lines
        if (dv::isOk(session.connectInstrument(dv::LinkFamily::A)))
            session.identifyByLines();
        session.closeLink(dv::LinkFamily::A);
        break;
    case 1: // framed family: wake-up, then the identification record
        if (dv::isOk(session.connectInstrument(dv::LinkFamily::B)))
            session.identifyFramed(choice & 8);
        session.closeLink(dv::LinkFamily::B);
        break;
    case 2: { // whatever answers: line or framed
        QString key;
        session.autoIdentify(key);
        break;
    }
    case 3: { // a framed request and the block it announces
        static const char *const commands[] = {"MNU", "MRE", "MWH", "MHW"};
        const QByteArray command = commands[(choice >> 3) % 4];
        line.open();
        int length = 0;
        if (dv::isOk(session.framedRequest(command, command, dv::LinkFamily::B, length)))
            session.readBlock(std::min(length, 70000), 'S');
        break;
    }
    case 4: { // a text stream ending in "#EOF;"
        line.open();
        line.writeString("S");
        QByteArray text;
        session.receiveTextStream(text);
        break;
    }
    case 5: // acknowledge and result code
        line.open();
        line.writeString("C");
        session.awaitResult();
        break;
    case 6: { // lines as they come
        line.open();
        line.writeString("L");
        for (int i = 0; i < 50; ++i) {
            QByteArray reply;
            if (!dv::isOk(session.receiveLine(reply, 5)))
                break;
        }
        break;
    }
    default: // single-character family
        if (dv::isOk(session.connectInstrument(dv::LinkFamily::C)))
            session.closeLink(dv::LinkFamily::C);
        break;
    }
    return 0;
}
