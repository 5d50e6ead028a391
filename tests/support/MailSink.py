"""A local mail server for the mail tests: Debian's aiosmtpd on HOST:PORT, saving each message it
accepts into FOLDER as message-N (the bytes of the DATA part as the client sent them, with the
doubled dots removed) and message-N.envelope (the MAIL FROM address, then each RCPT TO address,
one a line). While FOLDER holds a file named "reject" it answers every message with 554.

    /usr/bin/python3 MailSink.py HOST PORT FOLDER
"""
import asyncio
import os
import sys

from aiosmtpd.smtp import SMTP


class Sink:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        if os.path.exists(os.path.join(self.folder, "reject")):
            return "554 Transaction failed"
        self.count += 1
        path = os.path.join(self.folder, "message-%d" % self.count)
        with open(path + ".envelope", "w") as f:
            f.write("\n".join([envelope.mail_from] + envelope.rcpt_tos) + "\n")
        with open(path + ".part", "wb") as f:
            f.write(envelope.original_content)
        os.rename(path + ".part", path)  # whole when it appears
        return "250 OK"


async def main(host, port, folder):
    sink = Sink(folder)
    server = await asyncio.get_running_loop().create_server(lambda: SMTP(sink), host=host, port=port)
    async with server:
        await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main(sys.argv[1], int(sys.argv[2]), sys.argv[3]))
